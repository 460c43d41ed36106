// The profile dialogs on real widgets, and the URL page's profile commands
// that open them.
#include "ui/profile_list_dialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <fstream>

#include "main_window_test_support.h"
#include "platform/fs.h"
#include "settings/profiles.h"
#include "ui/qt_text.h"
#include "ui/url_edit.h"
#include "ui/url_page.h"

namespace {

// Queues inspect to run inside the event loop that a modal dialog's exec() enters, so it must be
// called before the click that opens the dialog; the zero-delay timer can only fire once that
// nested loop runs. QTRY_VERIFY polls until the active modal widget is a Dialog, and if it never
// becomes one the macro returns from the lambda, so inspect is skipped.
template <typename Dialog>
void WhenModal(std::function<void(Dialog*)> inspect) {
  QTimer::singleShot(0, [inspect] {
    QTRY_VERIFY(qobject_cast<Dialog*>(QApplication::activeModalWidget()));
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    inspect(dialog);
    // A dialog that inspect has already closed with OK is hidden and left alone; any other is
    // rejected so its exec() returns and the test continues.
    if (dialog->isVisible()) dialog->reject();
  });
}

// Row texts in order, so a list widget can be compared with an expected QStringList.
QStringList Lines(QListWidget* list) {
  QStringList lines;
  for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
  return lines;
}

// The temporary stream writes one byte and closes at the end of the statement, so the file exists
// on disk from the next line on.
void Touch(const std::string& path) { std::ofstream(path) << "x"; }

}  // namespace

class ProfileListDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void addDialogOffersFirstFreeNumber();
  void addDialogChecks_data();
  void addDialogChecks();
  void removeThenOk_data();
  void removeThenOk();
  void lastProfileStays();
  void doubleClickIsOk();
  void addThroughListDialog();
  void urlPageSwitchesProfile();
  void urlPageEditButton();
  void crawlStartedMeanwhileKeepsTheProfiles();
};

// setting1 is taken by the list and setting2.ini by the disk, so the offered number skips both and
// lands on 3; the title suggestion carries the same number.
void ProfileListDialogTest::addDialogOffersFirstFreeNumber() {
  TempDir dir;
  const std::string programDir = dir.path() + "/";
  Touch(programDir + "setting2.ini");  // on disk, not in the list
  // Elements are "file/title" strings; the last argument is the index of the current profile.
  ProfileListEditor editor({"default.ini/default", "setting1.ini/one"}, programDir, 0);
  FakePrompts prompts;
  ProfileAddDialog dialog(editor, prompts);
  QCOMPARE(dialog.windowTitle(), QString("設定追加"));
  QCOMPARE(dialog.fileNameEdit()->text(), QString("setting3.ini"));
  QCOMPARE(dialog.titleEdit()->text(), QString("新規設定3"));
}

// Per row: what is typed into the title and file name, the one prompt message expected on OK, and,
// when accepted, the element appended to the list, compared as UTF-8.
void ProfileListDialogTest::addDialogChecks_data() {
  QTest::addColumn<QString>("title");
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<QString>("message");  // empty: accepted
  QTest::addColumn<QString>("element");
  QTest::newRow("accepted") << "新しい"
                            << "mine.ini"
                            << ""
                            << "mine.ini/新しい";
  // The slash is dropped and the extension added, so "a/b" becomes ab.ini and the element
  // "ab.ini/t".
  QTest::newRow(".ini appended, / removed") << "t"
                                            << "a/b"
                                            << ""
                                            << "ab.ini/t";
  QTest::newRow("empty title") << ""
                               << "x.ini"
                               << "タイトルを入力して下さい"
                               << "";
  QTest::newRow("empty file name") << "t"
                                   << ""
                                   << "ファイル名を入力して下さい"
                                   << "";
  // exists.ini is only on disk (touched in addDialogChecks), not in the list, so the refusal comes
  // from the disk check.
  QTest::newRow("file exists") << "t"
                               << "exists.ini"
                               << "そのファイル名はすでに存在しています"
                               << "";
  // "default" becomes default.ini, which is listed but not on disk, so the list check gives the
  // same message as a file on disk.
  QTest::newRow("already listed") << "t"
                                  << "default"
                                  << "そのファイル名はすでに存在しています"
                                  << "";
}

void ProfileListDialogTest::addDialogChecks() {
  QFETCH(QString, title);
  QFETCH(QString, fileName);
  QFETCH(QString, message);
  QFETCH(QString, element);
  TempDir dir;
  const std::string programDir = dir.path() + "/";
  Touch(programDir + "exists.ini");
  ProfileListEditor editor({"default.ini/default"}, programDir, 0);
  FakePrompts prompts;
  ProfileAddDialog dialog(editor, prompts);
  // Shown so that, after a refused OK, the dialog can be checked to be still visible.
  dialog.show();
  dialog.titleEdit()->setText(title);
  dialog.fileNameEdit()->setText(fileName);
  dialog.okButton()->click();
  // Accepted: no prompt at all, and the new element, stored in cp932, reads back as the expected
  // UTF-8 text.
  if (message.isEmpty()) {
    QVERIFY(prompts.messages.isEmpty());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(FromCp932(editor.list().back()), element);
  } else {
    // Refused: exactly one message, and the editor keeps its single element.
    QCOMPARE(prompts.messages, QStringList{message});
    QVERIFY(dialog.isVisible());  // stays open
    QCOMPARE(editor.list().size(), size_t(1));
  }
}

// remove is the row selected before Remove is pressed, lines the rows left, index the editor's
// current index afterwards, with profile two (index 1) current at the start.
void ProfileListDialogTest::removeThenOk_data() {
  QTest::addColumn<int>("remove");
  QTest::addColumn<bool>("ok");
  QTest::addColumn<QStringList>("lines");
  QTest::addColumn<int>("index");
  // Removing the current row 1 drops the index to 0; removing row 0 shifts "two" up to row 0, so
  // the index also becomes 0.
  QTest::newRow("remove the selected, OK") << 1 << true << QStringList{"default", "three"} << 0;
  QTest::newRow("remove the first, OK") << 0 << true << QStringList{"two", "three"} << 0;
  QTest::newRow("remove, cancel") << 1 << false << QStringList{"default", "three"} << 0;
}

void ProfileListDialogTest::removeThenOk() {
  QFETCH(int, remove);
  QFETCH(bool, ok);
  QFETCH(QStringList, lines);
  QFETCH(int, index);
  TempDir dir;
  const std::string programDir = dir.path() + "/";
  // Only default.ini and two.ini exist on disk; three.ini is listed without a file.
  Touch(programDir + "default.ini");
  Touch(programDir + "two.ini");
  FakePrompts prompts;
  ProfileEditDialog dialog({"default.ini/default", "two.ini/two", "three.ini/three"}, programDir, 1,
                           prompts);
  QCOMPARE(dialog.windowTitle(), QString("設定ファイルの追加／削除"));
  QCOMPARE(dialog.listWidget()->currentRow(), -1);  // nothing preselected
  dialog.removeButton()->click();                   // without a selection: nothing
  QCOMPARE(dialog.listWidget()->count(), 3);

  dialog.listWidget()->setCurrentRow(remove);
  dialog.removeButton()->click();
  QCOMPARE(Lines(dialog.listWidget()), lines);
  QCOMPARE(dialog.editor().index(), index);
  // The removed row's file is deleted only when OK confirms the dialog, so it still exists here
  // and afterwards exists exactly when cancel was pressed.
  const std::string removedFile = programDir + (remove == 0 ? "default.ini" : "two.ini");
  QVERIFY(platform::fs::Exists(removedFile));  // not before OK
  if (ok) {
    dialog.okButton()->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
  } else {
    dialog.cancelButton()->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
  }
  QCOMPARE(platform::fs::Exists(removedFile), !ok);
}

// The only remaining profile cannot be removed: the list is unchanged after Remove with it
// selected.
void ProfileListDialogTest::lastProfileStays() {
  TempDir dir;
  FakePrompts prompts;
  ProfileEditDialog dialog({"default.ini/default"}, dir.path() + "/", 0, prompts);
  dialog.listWidget()->setCurrentRow(0);
  dialog.removeButton()->click();
  QCOMPARE(Lines(dialog.listWidget()), QStringList{"default"});
}

void ProfileListDialogTest::doubleClickIsOk() {
  TempDir dir;
  FakePrompts prompts;
  ProfileEditDialog dialog({"default.ini/default", "b.ini/b"}, dir.path() + "/", 0, prompts);
  dialog.show();
  // Waiting for the window to be exposed gives the list real geometry, so visualItemRect yields a
  // point that the mouse events can hit.
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  QListWidget* list = dialog.listWidget();
  const QRect second = list->visualItemRect(list->item(1));
  // A real double-click: the first click, then the second one as a
  // double-click event.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());
  QCOMPARE(dialog.result(), int(QDialog::Accepted));
  // The double-clicked row becomes the current profile.
  QCOMPARE(dialog.editor().index(), 1);
}

// Only the title is typed, so the file name keeps the offered setting1.ini, the first free number
// in an empty directory.
void ProfileListDialogTest::addThroughListDialog() {
  TempDir dir;
  FakePrompts prompts;
  ProfileEditDialog dialog({"default.ini/default"}, dir.path() + "/", 0, prompts);
  WhenModal<ProfileAddDialog>([](ProfileAddDialog* add) {
    add->titleEdit()->setText("追加分");
    add->okButton()->click();
  });
  dialog.addButton()->click();
  QCOMPARE(Lines(dialog.listWidget()), QStringList({"default", "追加分"}));
  QCOMPARE(FromCp932(dialog.editor().list().back()), QString("setting1.ini/追加分"));
}

// Written before the window is made: the master file with both profiles and the first URL, and
// b.ini holding the second URL.
void ProfileListDialogTest::urlPageSwitchesProfile() {
  WindowRig rig;
  {
    Settings settings;
    settings.programDir = rig.programDir();
    settings.ResetSettings();
    settings.l_ini_list = {"default.ini/default", "b.ini/b"};
    settings.s_Tab_URL = "http://first.example/";
    SaveMasterFile(settings);
    settings.s_Tab_URL = "http://second.example/";
    SaveProfile(settings, "b.ini");
  }
  MainWindow& window = rig.Make();
  CUrlPage* page = window.urlPage();
  QCOMPARE(page->editor()->Text(), std::string("http://first.example/"));
  page->editor()->SetText("http://edited.example/");
  // Choosing profile 1 sets n_select_ini and loads b.ini's URL into the editor.
  page->OnProfileChosen(1);
  QCOMPARE(window.job().settings.n_select_ini, 1);
  QCOMPARE(page->editor()->Text(), std::string("http://second.example/"));
  page->OnProfileChosen(0);
  // The edit of the first profile was saved before the switch.
  QCOMPARE(page->editor()->Text(), std::string("http://edited.example/"));
}

void ProfileListDialogTest::urlPageEditButton() {
  WindowRig rig;
  MainWindow& window = rig.Make();
  CUrlPage* page = window.urlPage();
  page->editor()->SetText("http://kept.example/");
  // The inner WhenModal is queued from inside the edit dialog's loop, just before the Add click
  // whose add dialog it waits for.
  WhenModal<ProfileEditDialog>([](ProfileEditDialog* dialog) {
    WhenModal<ProfileAddDialog>([](ProfileAddDialog* add) {
      add->titleEdit()->setText("second");
      add->okButton()->click();
    });
    dialog->addButton()->click();
    dialog->listWidget()->setCurrentRow(1);
    dialog->okButton()->click();
  });
  page->editButton()->click();
  // After the edit dialog returns, the combo lists both profiles with the new one current, and the
  // job's settings follow.
  QCOMPARE(page->profileCombo()->count(), 2);
  QCOMPARE(page->profileCombo()->currentText(), QString("second"));
  QCOMPARE(window.job().settings.n_select_ini, 1);
  QCOMPARE(FromCp932(window.job().settings.l_ini_list[1]), QString("setting1.ini/second"));
  // The profile that was current was saved with its URL text first.
  Settings first;
  // A fresh, reset Settings reads default.ini back from disk to see what the switch wrote.
  first.programDir = rig.programDir();
  first.ResetSettings();
  LoadProfile(first, "default.ini");
  QCOMPARE(first.s_Tab_URL, std::string("http://kept.example/"));
}

// A timed start can begin while the dialog is open (the window then
// disables the profile controls): the edited list is not applied under the
// running crawl.
void ProfileListDialogTest::crawlStartedMeanwhileKeepsTheProfiles() {
  // The added profile is selected and the controls are disabled inside the dialog, before OK, as
  // happens when a crawl starts while it is open.
  WindowRig rig;
  MainWindow& window = rig.Make();
  CUrlPage* page = window.urlPage();
  WhenModal<ProfileEditDialog>([page](ProfileEditDialog* dialog) {
    WhenModal<ProfileAddDialog>([](ProfileAddDialog* add) {
      add->titleEdit()->setText("second");
      add->okButton()->click();
    });
    dialog->addButton()->click();
    dialog->listWidget()->setCurrentRow(1);
    page->SetProfileControlsEnabled(false);  // as the window does when a crawl starts
    dialog->okButton()->click();
  });
  page->editButton()->click();
  // One combo entry, index 0 and a one-element list: the added profile was dropped rather than
  // applied.
  QCOMPARE(page->profileCombo()->count(), 1);
  QCOMPARE(window.job().settings.n_select_ini, 0);
  QCOMPARE(int(window.job().settings.l_ini_list.size()), 1);
}

QTEST_MAIN(ProfileListDialogTest)
#include "profile_list_dialog_test.moc"
