// The settings dialog as a whole: the page tree, the save-location history
// and its folder chooser, the reset to defaults, the "試聴" button, and a
// rendering of its pages for a look at the Japanese labels.
#include "ui/settings_dialog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include "settings_dialog_test_support.h"
#include "ui/folder_chooser.h"

using namespace settings_test;

// SettingsDialog edits the Settings it is given by reference. The tests swap in fakes through
// SetUserPrompts, SetSoundPlayer and SetFolderChooser so that no real prompt, sound or file dialog
// is involved.
class SettingsDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void treeListsSevenPages();
  void saveLocationHistory();
  void saveLocationComboShowsEightRemembered();
  void folderButtonStartsOnExistingDirectory_data();
  void folderButtonStartsOnExistingDirectory();
  void realFolderChooserIsTitledAndOpensOnStart();
  void resetRestoresDefaultsAndKeepsDirectory();
  void resetAskedWithRealMessageBox();
  void cancelledResetOrCancelLeavesLiveSettings();
  void listenPlaysExistingFileAndCloseStops();
  void screenshot();
};

// The root "設定" carries page 0 in Qt::UserRole and starts expanded and current. Each child's
// UserRole number chooses the stacked page of the same index, named "page<N>". For example,
// selecting "タイマー" shows index 4, "page4".
void SettingsDialogTest::treeListsSevenPages() {
  Settings copy = SampleSettings();
  SettingsDialog dialog(copy);
  QCOMPARE(dialog.windowTitle(), QStringLiteral("取得設定"));
  FIND(tree, QTreeWidget, dialog, "pageTree");
  FIND(stack, QStackedWidget, dialog, "pages");
  QCOMPARE(tree->topLevelItemCount(), 1);
  QTreeWidgetItem* root = tree->topLevelItem(0);
  QCOMPARE(root->text(0), QStringLiteral("設定"));
  QCOMPARE(root->data(0, Qt::UserRole).toInt(), 0);
  QVERIFY(root->isExpanded());
  QCOMPARE(tree->currentItem(), root);
  QCOMPARE(stack->currentIndex(), 0);

  const QStringList sortedLabels = {"HTTP",
                                    QStringLiteral("タイマー"),
                                    QStringLiteral("ダウンロード"),
                                    QStringLiteral("保存"),
                                    QStringLiteral("環境変数"),
                                    QStringLiteral("終了時処理")};
  // Index-aligned with sortedLabels: entry i is the page number of child i.
  const QList<int> pageNumbers = {2, 4, 6, 5, 1, 3};
  QCOMPARE(root->childCount(), 6);
  for (int i = 0; i < root->childCount(); ++i) {
    QTreeWidgetItem* child = root->child(i);
    QCOMPARE(child->text(0), sortedLabels[i]);
    QCOMPARE(child->data(0, Qt::UserRole).toInt(), pageNumbers[i]);
    tree->setCurrentItem(child);
    QCOMPARE(stack->currentIndex(), pageNumbers[i]);
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("page%1").arg(pageNumbers[i]));
  }
}

// Ten runs with /dir0 to /dir9 leave nine remembered folders, newest first: /dir9 down to /dir1.
// /dir0 falls off the end. s_Directory always takes the last text typed.
void SettingsDialogTest::saveLocationHistory() {
  Settings copy = SampleSettings();
  copy.l_PastSaveDir.clear();
  // Ten different folders, one per dialog run: the list settles at nine,
  // newest first.
  for (int i = 0; i < 10; ++i) {
    SettingsDialog dialog(copy);
    FIND(combo, QComboBox, dialog, "s_Directory");
    combo->setEditText(QStringLiteral("/dir%1").arg(i));
    dialog.accept();
  }
  StringList expected;
  for (int i = 9; i >= 1; --i) expected.push_back("/dir" + std::to_string(i));
  QCOMPARE(copy.l_PastSaveDir, expected);
  QCOMPARE(copy.s_Directory, std::string("/dir9"));

  // A folder already remembered is taken as it is, without reordering.
  {
    SettingsDialog dialog(copy);
    FIND(combo, QComboBox, dialog, "s_Directory");
    combo->setEditText(QStringLiteral("/dir4"));
    dialog.accept();
  }
  QCOMPARE(copy.l_PastSaveDir, expected);
  QCOMPARE(copy.s_Directory, std::string("/dir4"));

  // An empty location is stored but not remembered.
  {
    SettingsDialog dialog(copy);
    FIND(combo, QComboBox, dialog, "s_Directory");
    combo->setEditText(QString());
    dialog.accept();
  }
  QCOMPARE(copy.l_PastSaveDir, expected);
  QCOMPARE(copy.s_Directory, std::string());
}

// With nothing remembered, the combo holds only the stored location. With twelve remembered, it
// lists just the first eight (/p0 to /p7), while its edit text stays the stored location.
void SettingsDialogTest::saveLocationComboShowsEightRemembered() {
  Settings copy = SampleSettings();
  {
    SettingsDialog dialog(copy);
    FIND(combo, QComboBox, dialog, "s_Directory");
    QCOMPARE(combo->count(), 1);  // nothing remembered: the location alone
    QCOMPARE(combo->itemText(0), QStringLiteral("/srv/mirror/"));
  }
  for (int i = 0; i < 12; ++i) copy.l_PastSaveDir.push_back("/p" + std::to_string(i));
  SettingsDialog dialog(copy);
  FIND(combo, QComboBox, dialog, "s_Directory");
  QCOMPARE(combo->count(), 8);
  QCOMPARE(combo->itemText(0), QStringLiteral("/p0"));
  QCOMPARE(combo->itemText(7), QStringLiteral("/p7"));
  QCOMPARE(combo->currentText(), QStringLiteral("/srv/mirror/"));
}

// In the expected start, a trailing slash is removed and a missing directory gives an empty start.
// An empty "chosen" is a cancel, which leaves the combo text as typed.
void SettingsDialogTest::folderButtonStartsOnExistingDirectory_data() {
  // "<dir>" stands for a directory that exists.
  QTest::addColumn<QString>("comboText");
  QTest::addColumn<QString>("chosen");  // empty: the user cancels
  QTest::addColumn<QString>("expectStart");
  QTest::addColumn<QString>("expectText");

  QTest::newRow("existing directory") << "<dir>"
                                      << "/chosen"
                                      << "<dir>"
                                      << "/chosen";
  QTest::newRow("one trailing slash removed") << "<dir>/"
                                              << "/chosen"
                                              << "<dir>"
                                              << "/chosen";
  QTest::newRow("missing directory starts nowhere") << "<dir>/missing"
                                                    << "/chosen"
                                                    << ""
                                                    << "/chosen";
  QTest::newRow("cancel keeps the text") << "<dir>"
                                         << ""
                                         << "<dir>"
                                         << "<dir>";
}

void SettingsDialogTest::folderButtonStartsOnExistingDirectory() {
  QFETCH(QString, comboText);
  QFETCH(QString, chosen);
  QFETCH(QString, expectStart);
  QFETCH(QString, expectText);

  QTemporaryDir temp;
  QVERIFY(temp.isValid());
  // Every "<dir>" is replaced by the temporary path. An empty expectation stays empty, matching a
  // start of "".
  const auto resolve = [&](QString text) { return text.replace("<dir>", temp.path()); };
  Settings copy = SampleSettings();
  SettingsDialog dialog(copy);
  // The placeholder differs from every expected start, so a button that never calls the chooser
  // fails the comparison.
  QString startSeen = QStringLiteral("<not called>");
  dialog.SetFolderChooser([&](QWidget*, const QString& start) {
    startSeen = start;
    return chosen;
  });
  FIND(combo, QComboBox, dialog, "s_Directory");
  FIND(button, QAbstractButton, dialog, "chooseFolder");
  combo->setEditText(resolve(comboText));
  button->click();
  QCOMPARE(startSeen, resolve(expectStart));
  QCOMPARE(combo->currentText(), resolve(expectText));
}

// WhenModal reaches the real QFileDialog while it is modal and rejects it. ChooseFolder then
// returns an empty string, and the dialog's title and starting directory have been captured.
void SettingsDialogTest::realFolderChooserIsTitledAndOpensOnStart() {
  QTemporaryDir temp;
  QVERIFY(temp.isValid());
  QString title;
  QString directory;
  WhenModal<QFileDialog>([&](QFileDialog* box) {
    title = box->windowTitle();
    directory = box->directory().absolutePath();
    box->reject();
  });
  const QString chosen = ChooseFolder(nullptr, temp.path());
  QCOMPARE(chosen, QString());
  QCOMPARE(title, QStringLiteral("フォルダの選択"));
  QCOMPARE(directory, QDir(temp.path()).absolutePath());
}

// A confirmed reset keeps s_Directory, the rule lists such as l_BanList, and n_x_pos. It clears
// the folder history, restores the twenty default user agents, and sets the other fields to a
// default-constructed Settings. The open pages are refreshed at the same moment.
void SettingsDialogTest::resetRestoresDefaultsAndKeepsDirectory() {
  Settings copy = SampleSettings();
  copy.s_Directory = "/keep/this/";
  copy.l_PastSaveDir = {"/a", "/b"};
  copy.l_UserAgentList = {"Only/1.0"};
  copy.s_UserAgent = "Only/1.0";
  copy.n_Depth = 50;
  copy.n_Wait_CGI = 3000;
  copy.b_useproxy = 1;
  copy.s_LogName = "custom.html";
  copy.nAutoStartTime = 0;
  copy.l_BanList = {"*.zip"};  // a rule list: not the dialog's business
  copy.n_x_pos = 77;

  SettingsDialog dialog(copy);
  FakePrompts prompts(true);
  dialog.SetUserPrompts(&prompts);
  FIND(reset, QAbstractButton, dialog, "reset");
  reset->click();
  QCOMPARE(prompts.questions, QStringList{QStringLiteral("設定を初期化しますか？")});

  const Settings defaults;
  QCOMPARE(copy.s_Directory, std::string("/keep/this/"));
  QVERIFY(copy.l_PastSaveDir.empty());
  QCOMPARE(copy.l_UserAgentList.size(), size_t(20));
  QCOMPARE(copy.s_UserAgent, std::string("Mozilla/4.7 [ja] (Win98; I)"));
  QCOMPARE(copy.n_Depth, defaults.n_Depth);
  QCOMPARE(copy.n_Wait_CGI, defaults.n_Wait_CGI);
  QCOMPARE(copy.b_useproxy, 0);
  QCOMPARE(copy.s_LogName, std::string("Log.html"));
  QCOMPARE(copy.nAutoStartTime, 16777216);
  QCOMPARE(copy.l_BanList, StringList{"*.zip"});
  QCOMPARE(copy.n_x_pos, 77);

  // Every page shows the reset values at once.
  FIND(depth, QLineEdit, dialog, "n_Depth");
  // The user-agent combo shows 21 items against a 20-entry list. Its current text is the reset
  // agent.
  FIND(cgi, QComboBox, dialog, "n_Wait_CGI");
  FIND(agent, QComboBox, dialog, "s_UserAgent");
  FIND(proxy, QAbstractButton, dialog, "b_useproxy");
  FIND(am, QRadioButton, dialog, "ampm_1");
  FIND(directory, QComboBox, dialog, "s_Directory");
  QCOMPARE(depth->text(), QStringLiteral("10"));
  QCOMPARE(cgi->currentText(), QStringLiteral("800"));
  QCOMPARE(agent->count(), 21);
  QCOMPARE(agent->currentText(), QStringLiteral("Mozilla/4.7 [ja] (Win98; I)"));
  QVERIFY(!proxy->isChecked());
  QVERIFY(am->isChecked());
  QCOMPARE(directory->count(), 1);
  QCOMPARE(directory->currentText(), QStringLiteral("/keep/this/"));

  // A "no" changes nothing.
  copy.n_Depth = 42;
  // n_Depth is set directly on the Settings, not through the widget. After a "no" it must still be
  // 42, and the question must be asked exactly once.
  FakePrompts refuse(false);
  dialog.SetUserPrompts(&refuse);
  reset->click();
  QCOMPARE(refuse.questions.size(), 1);
  QCOMPARE(copy.n_Depth, 42);
}

// Clicking Ok in the real box counts as a yes. The reset depth of 10 matches the "10" the depth
// field shows after the reset above.
void SettingsDialogTest::resetAskedWithRealMessageBox() {
  Settings copy = SampleSettings();
  copy.n_Depth = 50;
  SettingsDialog dialog(copy);
  QString title;
  QString text;
  WhenModal<QMessageBox>([&](QMessageBox* box) {
    title = box->windowTitle();
    text = box->text();
    box->button(QMessageBox::Ok)->click();
  });
  FIND(reset, QAbstractButton, dialog, "reset");
  reset->click();
  QCOMPARE(title, QStringLiteral("確認"));
  QCOMPARE(text, QStringLiteral("設定を初期化しますか？"));
  QCOMPARE(copy.n_Depth, 10);
}

// The dialog is given copy. live, taken beforehand, stands for the settings a caller keeps after a
// rejected dialog: the box ticked, the reset done and the Cancel must leave it as it was.
void SettingsDialogTest::cancelledResetOrCancelLeavesLiveSettings() {
  Settings live = SampleSettings();
  live.n_Depth = 33;
  live.l_PastSaveDir = {"/x"};
  live.n_Wait_CGI = 100;  // below what the page allows
  Settings copy = live;
  {
    SettingsDialog dialog(copy);
    FakePrompts prompts(true);
    dialog.SetUserPrompts(&prompts);
    FIND(reset, QAbstractButton, dialog, "reset");
    FIND(box, QAbstractButton, dialog, "b_else_href");
    box->click();
    reset->click();
    FIND(cancel, QAbstractButton, dialog, "cancel");
    cancel->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
  }
  // The caller drops the copy: the live settings never changed.
  QCOMPARE(live.n_Depth, 33);
  QCOMPARE(live.l_PastSaveDir, StringList{"/x"});
  QCOMPARE(live.n_Wait_CGI, 100);
  QCOMPARE(live.b_else_href, 0);
}

// A four-byte "RIFF" file with a Japanese name stands in for a wave file. A missing path plays
// nothing, the existing one is played once, and closing the dialog stops playback at least once.
void SettingsDialogTest::listenPlaysExistingFileAndCloseStops() {
  QTemporaryDir temp;
  QVERIFY(temp.isValid());
  const QString wave = temp.filePath(QStringLiteral("終了.wav"));
  QFile file(wave);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("RIFF");
  file.close();

  Settings copy = SampleSettings();
  FakeSoundPlayer player;
  {
    SettingsDialog dialog(copy);
    dialog.SetSoundPlayer(&player);
    FIND(path, QLineEdit, dialog, "s_WaveFile");
    FIND(listen, QAbstractButton, dialog, "playWave");
    path->setText(temp.filePath(QStringLiteral("missing.wav")));
    listen->click();
    QVERIFY(player.played.empty());
    path->setText(wave);
    listen->click();
    QCOMPARE(player.played.size(), size_t(1));
    // The player receives the path in CP932, so converting it back must give the same path.
    QCOMPARE(FromCp932(player.played[0]), wave);
    dialog.reject();
    QVERIFY(player.stops >= 1);
  }
}

// The dialog is shown and exposed before the environment check, so it is shown even when the test
// is skipped. Each page from 0 to kPageCount minus one is selected with ShowPage and saved as
// settings_dialog_page<N>.png.
void SettingsDialogTest::screenshot() {
  Settings copy = SampleSettings();
  copy.s_HPTitle = ToCp932(QStringLiteral("日本語のサイト"));
  SettingsDialog dialog(copy);
  dialog.resize(720, 520);
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));

  const QString dir = qEnvironmentVariable("DAVERIV_SCREENSHOT_DIR");
  if (dir.isEmpty()) QSKIP("DAVERIV_SCREENSHOT_DIR is not set");
  QVERIFY(QDir().mkpath(dir));
  for (int page = 0; page < SettingsDialog::kPageCount; ++page) {
    dialog.ShowPage(page);
    QCOMPARE(dialog.CurrentPage(), page);
    const QImage image = dialog.grab().toImage();
    QVERIFY(!image.isNull());
    const QString path = QDir(dir).filePath(QStringLiteral("settings_dialog_page%1.png").arg(page));
    QVERIFY(image.save(path));
  }
}

QTEST_MAIN(SettingsDialogTest)
#include "settings_dialog_test.moc"
