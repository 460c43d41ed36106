// The URL filter and URL replacement editors and the version box, against
// their real widgets: what they show, what OK writes back into the live
// settings and that cancel writes nothing.
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QUrl>
#include <QtTest>

#include "daveriv_version.h"
#include "settings/settings.h"
#include "ui/qt_text.h"
#include "ui/url_filter_dialog.h"
#include "ui/url_replace_dialog.h"
#include "ui/version_dialog.h"
#include "ui/widget_test_support.h"

using widget_test::AsQt;
using widget_test::ListTexts;
using widget_test::Sjis;

// Each dialog is given a Settings by reference. The tests check that values reach it only through
// OK or accept, and that a cancel writes nothing.
class RuleDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void urlFilterShowsSettings();
  void urlFilterLines_data();
  void urlFilterLines();
  void urlFilterFlags();
  void urlFilterCancelLeavesSettings();
  void replaceShowsCompletePairs();
  void replaceOkWithoutChangesKeepsList();
  void replaceAddAndDelete();
  void replaceAddKeepsPairsAlignedAfterLeftover();
  void replaceCancelLeavesSettings();
  void versionBox();
};

// Widgets are found by object names that match the Settings fields they show. Each list appears
// one entry per line, each line ending in a line break.
void RuleDialogsTest::urlFilterShowsSettings() {
  Settings s;
  s.b_AcceptURL = 1;
  s.b_OnlyAccept = 0;
  s.b_IgnoreURL = 1;
  s.b_ShowIgnore = 0;
  s.l_AcceptList = {"http://a.example/*", Sjis(QStringLiteral("*日本*"))};
  s.l_BanList = {"*.cgi", "*.php"};
  UrlFilterDialog dialog(s);
  QCOMPARE(dialog.windowTitle(), QStringLiteral("URLフィルタ"));
  FIND(acceptUrl, QCheckBox, dialog, "b_AcceptURL");
  FIND(onlyAccept, QCheckBox, dialog, "b_OnlyAccept");
  FIND(ignoreUrl, QCheckBox, dialog, "b_IgnoreURL");
  FIND(showIgnore, QCheckBox, dialog, "b_ShowIgnore");
  FIND(acceptList, QPlainTextEdit, dialog, "l_AcceptList");
  FIND(banList, QPlainTextEdit, dialog, "l_BanList");
  QVERIFY(acceptUrl->isChecked());
  QVERIFY(!onlyAccept->isChecked());
  QVERIFY(ignoreUrl->isChecked());
  QVERIFY(!showIgnore->isChecked());
  QCOMPARE(acceptList->toPlainText(), QStringLiteral("http://a.example/*\n*日本*\n"));
  QCOMPARE(banList->toPlainText(), QStringLiteral("*.cgi\n*.php\n"));
}

// Example from the first row: "  *.cgi  \n\n*.php\r\n   \n\tx\n" becomes {"*.cgi", "*.php",
// "\tx"}. Spaces around a line and blank lines are dropped, CRLF is handled, and a leading tab is
// kept. In the last row "}" characters are removed: "*{a}*" becomes "*{a*" and a line holding only
// "}" disappears.
void RuleDialogsTest::urlFilterLines_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QStringList>("list");
  auto row = [](const char* name, const QString& typed, const QStringList& list) {
    QTest::newRow(name) << typed << list;
  };

  row("blank and padded lines", "  *.cgi  \n\n*.php\r\n   \n\tx\n", {"*.cgi", "*.php", "\tx"});
  row("empty edit", "", {});
  row("no final line break", "a\nb", {"a", "b"});
  row("japanese pattern", QStringLiteral(" *日本語* \n"), {QStringLiteral("*日本語*")});
  row("brace that would end the stored list", "*{a}*\n}\n", {"*{a*"});
}

// The same text goes into both lists, so the accept list and the ban list must be cleaned the same
// way. The previous {"old"} is replaced, not extended.
void RuleDialogsTest::urlFilterLines() {
  QFETCH(QString, typed);
  QFETCH(QStringList, list);

  Settings s;
  s.l_AcceptList = {"old"};
  s.l_BanList = {"old"};
  UrlFilterDialog dialog(s);
  FIND(acceptList, QPlainTextEdit, dialog, "l_AcceptList");
  FIND(banList, QPlainTextEdit, dialog, "l_BanList");
  acceptList->setPlainText(typed);
  banList->setPlainText(typed);
  FIND(ok, QAbstractButton, dialog, "ok");
  QCOMPARE(ok->text(), QStringLiteral("適用"));
  ok->click();
  QCOMPARE(dialog.result(), int(QDialog::Accepted));
  QCOMPARE(AsQt(s.l_AcceptList), list);
  QCOMPARE(AsQt(s.l_BanList), list);
}

// Both starting values are tried, so OK must write each flag's new state rather than only setting
// or only clearing it.
void RuleDialogsTest::urlFilterFlags() {
  for (int initial : {0, 1}) {
    Settings s;
    s.b_AcceptURL = s.b_OnlyAccept = s.b_IgnoreURL = s.b_ShowIgnore = initial;
    UrlFilterDialog dialog(s);
    for (const char* name : {"b_AcceptURL", "b_OnlyAccept", "b_IgnoreURL", "b_ShowIgnore"}) {
      FIND(box, QCheckBox, dialog, name);
      box->click();
    }
    dialog.accept();
    const int flipped = 1 - initial;
    QCOMPARE(s.b_AcceptURL, flipped);
    QCOMPARE(s.b_OnlyAccept, flipped);
    QCOMPARE(s.b_IgnoreURL, flipped);
    QCOMPARE(s.b_ShowIgnore, flipped);
  }
}

// Both a list and a flag are changed before Cancel. The copy taken beforehand is what they must
// still equal afterwards.
void RuleDialogsTest::urlFilterCancelLeavesSettings() {
  Settings s;
  s.l_BanList = {"*.cgi"};
  const Settings before = s;
  UrlFilterDialog dialog(s);
  FIND(banList, QPlainTextEdit, dialog, "l_BanList");
  FIND(acceptUrl, QCheckBox, dialog, "b_AcceptURL");
  banList->setPlainText("");
  acceptUrl->click();
  FIND(cancel, QAbstractButton, dialog, "cancel");
  cancel->click();
  QCOMPARE(dialog.result(), int(QDialog::Rejected));
  QCOMPARE(s.l_BanList, before.l_BanList);
  QCOMPARE(s.b_AcceptURL, before.b_AcceptURL);
}

// l_ReplaceURL stores before and after strings alternately. The trailing "odd" has no partner and
// gets no row, and each pair is shown as "before → after".
void RuleDialogsTest::replaceShowsCompletePairs() {
  Settings s;
  s.b_ReplaceURL = 1;
  s.l_ReplaceURL = {"a", "b", Sjis(QStringLiteral("前")), Sjis(QStringLiteral("後")), "odd"};
  UrlReplaceDialog dialog(s);
  QCOMPARE(dialog.windowTitle(), QStringLiteral("URLの文字列を置き換え"));
  FIND(enabled, QCheckBox, dialog, "b_ReplaceURL");
  FIND(pairs, QListWidget, dialog, "pairs");
  QVERIFY(enabled->isChecked());
  QCOMPARE(ListTexts(pairs), (QStringList{QStringLiteral("a → b"), QStringLiteral("前 → 後")}));
}

// Only the flag is changed, since an empty "before" is refused. The unpaired "odd" must survive OK
// untouched.
void RuleDialogsTest::replaceOkWithoutChangesKeepsList() {
  Settings s;
  s.b_ReplaceURL = 1;
  s.l_ReplaceURL = {"a", "b", "odd"};
  UrlReplaceDialog dialog(s);
  FIND(enabled, QCheckBox, dialog, "b_ReplaceURL");
  FIND(before, QLineEdit, dialog, "before");
  FIND(add, QAbstractButton, dialog, "add");
  enabled->click();
  before->clear();
  add->click();  // an empty "before" adds nothing and changes nothing
  FIND(ok, QAbstractButton, dialog, "ok");
  ok->click();
  QCOMPARE(s.b_ReplaceURL, 0);
  QCOMPARE(s.l_ReplaceURL, (StringList{"a", "b", "odd"}));
}

// An empty "after" is allowed and shows as "?sid= → ". Delete with no current row does nothing.
// Deleting row 1 removes "c" and "d" from the flat list, and the remaining pairs keep their order
// when written back.
void RuleDialogsTest::replaceAddAndDelete() {
  Settings s;
  s.l_ReplaceURL = {"a", "b", "c", "d"};
  UrlReplaceDialog dialog(s);
  FIND(before, QLineEdit, dialog, "before");
  FIND(after, QLineEdit, dialog, "after");
  FIND(add, QAbstractButton, dialog, "add");
  FIND(remove, QAbstractButton, dialog, "delete");
  FIND(pairs, QListWidget, dialog, "pairs");

  before->setText(QStringLiteral("?sid="));
  after->clear();  // the found text is simply removed
  add->click();
  before->setText(QStringLiteral("http://旧/"));
  after->setText(QStringLiteral("http://new/"));
  add->click();
  QCOMPARE(ListTexts(pairs),
           (QStringList{QStringLiteral("a → b"), QStringLiteral("c → d"),
                        QStringLiteral("?sid= → "), QStringLiteral("http://旧/ → http://new/")}));

  pairs->clearSelection();
  pairs->setCurrentRow(-1);
  remove->click();  // nothing selected: nothing happens
  QCOMPARE(pairs->count(), 4);

  pairs->setCurrentRow(1);
  remove->click();
  QCOMPARE(ListTexts(pairs), (QStringList{QStringLiteral("a → b"), QStringLiteral("?sid= → "),
                                          QStringLiteral("http://旧/ → http://new/")}));
  dialog.accept();
  QCOMPARE(AsQt(s.l_ReplaceURL),
           (QStringList{"a", "b", "?sid=", "", QStringLiteral("http://旧/"), "http://new/"}));
}

// After the add, the flat list must be {"a","b","x","y","odd"}, with the new pair placed before
// the leftover entry, so that row 0 still means entries 0 and 1. Deleting row 0 then leaves
// {"x","y","odd"}. Appending after "odd" would pair "odd" with "x".
void RuleDialogsTest::replaceAddKeepsPairsAlignedAfterLeftover() {
  Settings s;
  s.l_ReplaceURL = {"a", "b", "odd"};
  UrlReplaceDialog dialog(s);
  FIND(before, QLineEdit, dialog, "before");
  FIND(after, QLineEdit, dialog, "after");
  FIND(add, QAbstractButton, dialog, "add");
  FIND(remove, QAbstractButton, dialog, "delete");
  FIND(pairs, QListWidget, dialog, "pairs");
  before->setText("x");
  after->setText("y");
  add->click();
  // The list box says "x → y" is pair 1, and so must the list.
  pairs->setCurrentRow(0);
  remove->click();
  QCOMPARE(ListTexts(pairs), QStringList{QStringLiteral("x → y")});
  dialog.accept();
  QCOMPARE(s.l_ReplaceURL, (StringList{"x", "y", "odd"}));
}

// An added pair and a toggled flag are both dropped by Cancel.
void RuleDialogsTest::replaceCancelLeavesSettings() {
  Settings s;
  s.b_ReplaceURL = 0;
  s.l_ReplaceURL = {"a", "b"};
  UrlReplaceDialog dialog(s);
  FIND(before, QLineEdit, dialog, "before");
  FIND(add, QAbstractButton, dialog, "add");
  FIND(enabled, QCheckBox, dialog, "b_ReplaceURL");
  before->setText("x");
  add->click();
  enabled->click();
  FIND(cancel, QAbstractButton, dialog, "cancel");
  cancel->click();
  QCOMPARE(s.b_ReplaceURL, 0);
  QCOMPARE(s.l_ReplaceURL, (StringList{"a", "b"}));
}

// Without a project page, no "webSite" label is created. With one, the label looks like a link:
// pointing-hand cursor, underline, 12-pixel font. A click passes the URL to the opener set by
// SetUrlOpener. The window must be exposed before the mouse click can reach the label.
void RuleDialogsTest::versionBox() {
  {
    // Without a project page there is no link to click.
    VersionDialog plain(nullptr, QString());
    QVERIFY(!plain.findChild<QLabel*>(QStringLiteral("webSite")));
    FIND(name, QLabel, plain, "productName");
    QCOMPARE(name->text(), QStringLiteral("Daveriv Version " DAVERIV_VERSION));
  }
  VersionDialog dialog(nullptr, QStringLiteral("https://example.org/daveriv/"));
  QCOMPARE(dialog.windowTitle(), QStringLiteral("Daveriv のバージョン情報"));
  FIND(name, QLabel, dialog, "productName");
  QVERIFY(name->text().startsWith(QStringLiteral("Daveriv ")));
  QCOMPARE(name->text(), ProductNameAndVersion());
  FIND(link, QLabel, dialog, "webSite");
  QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
  QVERIFY(link->font().underline());
  QCOMPARE(link->font().pixelSize(), 12);

  QList<QUrl> opened;
  dialog.SetUrlOpener([&](const QUrl& url) { opened << url; });
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  QTest::mouseClick(link, Qt::LeftButton);
  QCOMPARE(opened.size(), 1);
  QCOMPARE(opened[0], QUrl(QStringLiteral("https://example.org/daveriv/")));

  FIND(ok, QAbstractButton, dialog, "ok");
  ok->click();
  QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

QTEST_MAIN(RuleDialogsTest)
#include "rule_dialogs_test.moc"
