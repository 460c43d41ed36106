// The advertising-removal rule editor against its real widgets: the rule
// text, the current rule and its fields, add, delete, move, the two
// whole-document flags, and that only "適用" writes the settings.
#include "ui/ad_rules_dialog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QtTest>

#include "settings/settings.h"
#include "ui/qt_text.h"
#include "ui/widget_test_support.h"

using widget_test::AsQt;
using widget_test::ListTexts;
using widget_test::Sjis;

// Drives AdRulesDialog through the widgets it creates, found by object name, and checks what it
// writes back into the Settings it was given.
class AdRulesDialogTest : public QObject {
  Q_OBJECT

 private slots:
  // Rows give a rule's text, its seven fields joined by '|', and what FormatAdRule writes back.
  void adRuleText_data();
  void adRuleText();
  void adRulesShowServers();
  void adRulesEditedFieldsStoredOnOk();
  void adRulesSelectingStoresPrevious();
  void adRulesAdd_data();
  void adRulesAdd();
  void adRulesDelete();
  void adRulesMove();
  void adRulesHtmlFlagsExcludeEachOther();
  void adRulesFieldsDropSeparators();
  void adRulesCancelLeavesSettings();
};

// Flags print as 1 or 0, so the fields column compares as one string.
void AdRulesDialogTest::adRuleText_data() {
  QTest::addColumn<QString>("rule");
  QTest::addColumn<QString>("fields");  // server|start|startInComment|end|endInComment|before|after
  QTest::addColumn<QString>("formatted");
  auto row = [](const char* name, const QString& rule, const QString& fields,
                const QString& formatted) { QTest::newRow(name) << rule << fields << formatted; };

  row("all seven fields", "host;<!--s;1;e-->;0;0;0;", "host|<!--s|1|e-->|0|0|0",
      "host;<!--s;1;e-->;0;0;0;");
  row("no trailing separator reads the same", "host;<!--s;1;e-->;0;0;0", "host|<!--s|1|e-->|0|0|0",
      "host;<!--s;1;e-->;0;0;0;");
  // The five fields after "start" are missing. They read as empty text or clear flags, and
  // formatting writes all seven back.
  row("missing fields are empty and clear", "srv;start", "srv|start|0||0|0|0",
      "srv;start;0;;0;0;0;");
  // Traced: "2", "11" and " 1" all read as clear, and only the exact "1" in the sixth field sets
  // beforeHtml.
  row("only exactly 1 sets a flag", "s;a;2;b;11;1; 1", "s|a|0|b|0|1|0", "s;a;0;b;0;1;0;");
  // The backslash-n here is two characters, not a line break, and it passes through parsing and
  // formatting unchanged.
  row("japanese server and line-break hint", QStringLiteral("広告;<center>\\n;0;</center>;0;0;1"),
      QStringLiteral("広告|<center>\\n|0|</center>|0|0|1"),
      QStringLiteral("広告;<center>\\n;0;</center>;0;0;1;"));
}

void AdRulesDialogTest::adRuleText() {
  QFETCH(QString, rule);
  QFETCH(QString, fields);
  QFETCH(QString, formatted);

  // The rule goes in as bytes and the fields come back through FromCp932, so the Japanese row
  // checks a round trip of multi-byte text.
  const AdRuleFields parsed = ParseAdRule(Sjis(rule));
  auto flag = [](bool set) { return set ? QStringLiteral("1") : QStringLiteral("0"); };
  const QStringList got = {FromCp932(parsed.server),    FromCp932(parsed.start),
                           flag(parsed.startInComment), FromCp932(parsed.end),
                           flag(parsed.endInComment),   flag(parsed.beforeHtml),
                           flag(parsed.afterHtml)};
  QCOMPARE(got.join(u'|'), fields);
  // Formatting always writes all seven fields plus a trailing separator, so the second row comes
  // back with one.
  QCOMPARE(FromCp932(FormatAdRule(parsed)), formatted);
}

// Each rule becomes one list row labelled by its server field. At first no row is current and the
// server field is empty, yet it stays enabled.
void AdRulesDialogTest::adRulesShowServers() {
  Settings s;
  s.b_CM_Delete = 1;
  // The second rule has no trailing separator and still lists its server.
  s.l_CM_Del = {"alpha;a;1;b;1;0;0;", "beta;x;0;y;0;0;0"};
  AdRulesDialog dialog(s);
  QCOMPARE(dialog.windowTitle(), QStringLiteral("HTML広告削除設定"));
  FIND(enabled, QCheckBox, dialog, "b_CM_Delete");
  FIND(rules, QListWidget, dialog, "rules");
  FIND(server, QLineEdit, dialog, "server");
  QVERIFY(enabled->isChecked());
  QCOMPARE(ListTexts(rules), (QStringList{"alpha", "beta"}));
  QVERIFY(rules->selectedItems().isEmpty());
  QVERIFY(server->text().isEmpty());
  QVERIFY(server->isEnabled());
}

// Edits to the current rule and the enable box reach the settings only when "ok" is clicked.
// Traced: beta;x;0;y;0;0;0 with the server renamed and endInComment toggled becomes
// ベータ;x;0;y;1;0;0;, gaining the trailing separator.
void AdRulesDialogTest::adRulesEditedFieldsStoredOnOk() {
  Settings s;
  s.l_CM_Del = {"alpha;a;1;b;1;0;0;", "beta;x;0;y;0;0;0"};
  AdRulesDialog dialog(s);
  FIND(rules, QListWidget, dialog, "rules");
  FIND(server, QLineEdit, dialog, "server");
  FIND(start, QLineEdit, dialog, "start");
  FIND(startInComment, QCheckBox, dialog, "startInComment");
  FIND(end, QLineEdit, dialog, "end");
  FIND(endInComment, QCheckBox, dialog, "endInComment");
  rules->setCurrentRow(1);
  QCOMPARE(server->text(), QStringLiteral("beta"));
  QCOMPARE(start->text(), QStringLiteral("x"));
  QVERIFY(!startInComment->isChecked());
  QCOMPARE(end->text(), QStringLiteral("y"));
  QVERIFY(!endInComment->isChecked());

  server->setText(QStringLiteral("ベータ"));
  endInComment->click();
  FIND(enabled, QCheckBox, dialog, "b_CM_Delete");
  enabled->click();
  FIND(ok, QAbstractButton, dialog, "ok");
  QCOMPARE(ok->text(), QStringLiteral("適用"));
  ok->click();
  QCOMPARE(s.b_CM_Delete, 0);
  QCOMPARE(AsQt(s.l_CM_Del),
           (QStringList{"alpha;a;1;b;1;0;0;", QStringLiteral("ベータ;x;0;y;1;0;0;")}));
}

// Changing the current row stores the fields into the rule being left and relabels its row.
// Reopening row 0 shows the stored start text. reject then discards every stored edit, so the
// settings keep both original rules.
void AdRulesDialogTest::adRulesSelectingStoresPrevious() {
  Settings s;
  s.l_CM_Del = {"alpha;a;1;b;1;0;0;", "beta;x;0;y;0;0;0;"};
  AdRulesDialog dialog(s);
  FIND(rules, QListWidget, dialog, "rules");
  FIND(server, QLineEdit, dialog, "server");
  FIND(start, QLineEdit, dialog, "start");
  rules->setCurrentRow(0);
  server->setText("gamma");
  start->setText("<!-- ad -->");
  rules->setCurrentRow(1);
  QCOMPARE(ListTexts(rules), (QStringList{"gamma", "beta"}));
  QCOMPARE(server->text(), QStringLiteral("beta"));
  rules->setCurrentRow(0);
  QCOMPARE(start->text(), QStringLiteral("<!-- ad -->"));
  dialog.reject();
  QCOMPARE(s.l_CM_Del, (StringList{"alpha;a;1;b;1;0;0;", "beta;x;0;y;0;0;0;"}));
}

// With a rule current, or with an empty server field, Add appends the default new rule and ignores
// the typed fields. Otherwise it builds the rule from the fields.
void AdRulesDialogTest::adRulesAdd_data() {
  QTest::addColumn<int>("selectFirst");  // -1: no rule current
  QTest::addColumn<QString>("serverText");
  QTest::addColumn<QString>("addedRule");
  QTest::addColumn<QString>("addedLabel");
  const QString newRule = QStringLiteral("新規;first;1;end;1;0;0");
  const QString newLabel = QStringLiteral("新規");

  QTest::newRow("rule current: the default new rule") << 0 << "typed" << newRule << newLabel;
  QTest::newRow("nothing current, empty server: the default new rule")
      << -1 << "" << newRule << newLabel;
  // Traced: server "typed", start "S", startInComment clear, end "E", endInComment set and both
  // document flags clear give typed;S;0;E;1;0;0;.
  QTest::newRow("nothing current: built from the fields") << -1 << "typed"
                                                          << "typed;S;0;E;1;0;0;"
                                                          << "typed";
}

void AdRulesDialogTest::adRulesAdd() {
  QFETCH(int, selectFirst);
  QFETCH(QString, serverText);
  QFETCH(QString, addedRule);
  QFETCH(QString, addedLabel);

  Settings s;
  s.l_CM_Del = {"alpha;a;1;b;1;0;0;"};
  AdRulesDialog dialog(s);
  FIND(rules, QListWidget, dialog, "rules");
  FIND(server, QLineEdit, dialog, "server");
  FIND(start, QLineEdit, dialog, "start");
  FIND(end, QLineEdit, dialog, "end");
  FIND(endInComment, QCheckBox, dialog, "endInComment");
  FIND(add, QAbstractButton, dialog, "add");
  if (selectFirst >= 0) rules->setCurrentRow(selectFirst);
  server->setText(serverText);
  start->setText("S");
  end->setText("E");
  endInComment->setChecked(true);
  add->click();
  QCOMPARE(ListTexts(rules), (QStringList{"alpha", addedLabel}));
  // Add leaves the current row where it was: 0 stays 0, and with nothing current it stays -1.
  QCOMPARE(rules->currentRow(), selectFirst);
  dialog.accept();
  QCOMPARE(s.l_CM_Del.size(), size_t(2));
  // The default rule is compared with no trailing separator, while the one built from fields has
  // one.
  QCOMPARE(FromCp932(s.l_CM_Del[1]), addedRule);
}

// Delete with nothing selected removes nothing. Deleting the current row leaves no row current but
// keeps the text in the fields.
void AdRulesDialogTest::adRulesDelete() {
  Settings s;
  s.l_CM_Del = {"alpha;a;1;b;1;0;0;", "beta;x;0;y;0;0;0;", "gamma;g;0;h;0;0;0;"};
  AdRulesDialog dialog(s);
  FIND(rules, QListWidget, dialog, "rules");
  FIND(server, QLineEdit, dialog, "server");
  FIND(remove, QAbstractButton, dialog, "delete");
  remove->click();  // nothing selected
  QCOMPARE(rules->count(), 3);

  rules->setCurrentRow(1);
  server->setText("edited");
  remove->click();
  QCOMPARE(ListTexts(rules), (QStringList{"alpha", "gamma"}));
  QVERIFY(rules->selectedItems().isEmpty());
  QCOMPARE(server->text(), QStringLiteral("edited"));  // the fields keep their text
  dialog.accept();
  // No rule is current any more, so the fields went nowhere.
  QCOMPARE(s.l_CM_Del, (StringList{"alpha;a;1;b;1;0;0;", "gamma;g;0;h;0;0;0;"}));
}

// Up on the first row and down on the last change nothing. A move carries the current row and its
// unsaved field text along with the rule.
void AdRulesDialogTest::adRulesMove() {
  Settings s;
  s.l_CM_Del = {"alpha;a;1;b;1;0;0;", "beta;x;0;y;0;0;0;", "gamma;g;0;h;0;0;0;"};
  AdRulesDialog dialog(s);
  FIND(rules, QListWidget, dialog, "rules");
  FIND(server, QLineEdit, dialog, "server");
  FIND(up, QAbstractButton, dialog, "up");
  FIND(down, QAbstractButton, dialog, "down");

  rules->setCurrentRow(0);
  up->click();  // already first
  QCOMPARE(ListTexts(rules), (QStringList{"alpha", "beta", "gamma"}));

  rules->setCurrentRow(2);
  server->setText("gamma2");  // unsaved edits travel with the moved rule
  up->click();
  // The label still reads "gamma": rows are relabelled only when the current row changes away from
  // them.
  QCOMPARE(ListTexts(rules), (QStringList{"alpha", "gamma", "beta"}));
  QCOMPARE(rules->currentRow(), 1);
  QCOMPARE(server->text(), QStringLiteral("gamma2"));
  up->click();
  QCOMPARE(ListTexts(rules), (QStringList{"gamma", "alpha", "beta"}));
  QCOMPARE(rules->currentRow(), 0);

  // Leaving row 0 stores its edited server, which is why the list below shows "gamma2".
  rules->setCurrentRow(2);
  down->click();  // already last
  QCOMPARE(rules->currentRow(), 2);
  rules->setCurrentRow(1);
  down->click();
  QCOMPARE(ListTexts(rules), (QStringList{"gamma2", "beta", "alpha"}));
  // The current row follows the moved rule from 1 to 2.
  QCOMPARE(rules->currentRow(), 2);
  dialog.accept();
  QCOMPARE(s.l_CM_Del,
           (StringList{"gamma2;g;0;h;0;0;0;", "beta;x;0;y;0;0;0;", "alpha;a;1;b;1;0;0;"}));
}

// Checking beforeHtml or afterHtml clears the other and disables the four marker controls.
// Clearing both enables them again. The server field stays enabled in every state.
void AdRulesDialogTest::adRulesHtmlFlagsExcludeEachOther() {
  Settings s;
  s.l_CM_Del = {"alpha;a;1;b;1;0;0;"};
  AdRulesDialog dialog(s);
  FIND(beforeHtml, QCheckBox, dialog, "beforeHtml");
  FIND(afterHtml, QCheckBox, dialog, "afterHtml");
  const QStringList markerControls = {"start", "startInComment", "end", "endInComment"};
  auto markersEnabled = [&](bool expected) {
    for (const QString& name : markerControls) {
      auto* widget = dialog.findChild<QWidget*>(name);
      if (!widget || widget->isEnabled() != expected) return false;
    }
    return dialog.findChild<QWidget*>("server")->isEnabled();
  };
  QVERIFY(markersEnabled(true));
  beforeHtml->click();
  QVERIFY(beforeHtml->isChecked() && !afterHtml->isChecked());
  QVERIFY(markersEnabled(false));
  afterHtml->click();
  QVERIFY(!beforeHtml->isChecked() && afterHtml->isChecked());
  QVERIFY(markersEnabled(false));
  afterHtml->click();
  QVERIFY(!beforeHtml->isChecked() && !afterHtml->isChecked());
  QVERIFY(markersEnabled(true));

  // Loading a whole-document rule disables the markers as well.
  s.l_CM_Del = {"alpha;a;1;b;1;0;0;", "tail;;0;;0;0;1;"};
  // "tail" has afterHtml set, so making it current disables the markers, and returning to alpha
  // enables them again.
  AdRulesDialog second(s);
  FIND(rules, QListWidget, second, "rules");
  rules->setCurrentRow(1);
  for (const QString& name : markerControls)
    QVERIFY(!second.findChild<QWidget*>(name)->isEnabled());
  rules->setCurrentRow(0);
  for (const QString& name : markerControls) QVERIFY(second.findChild<QWidget*>(name)->isEnabled());
}

// Separator characters are dropped from the marker fields. Traced: "&nbsp;<b>" loses its ';' and
// "}</script>" loses its '}', giving the rule stored below.
void AdRulesDialogTest::adRulesFieldsDropSeparators() {
  Settings s;
  s.l_CM_Del = {"alpha;a;1;b;1;0;0;"};
  AdRulesDialog dialog(s);
  FIND(rules, QListWidget, dialog, "rules");
  FIND(start, QLineEdit, dialog, "start");
  FIND(end, QLineEdit, dialog, "end");
  rules->setCurrentRow(0);
  start->setText("&nbsp;<b>");
  end->setText("}</script>");
  dialog.accept();
  QCOMPARE(s.l_CM_Del, StringList{"alpha;&nbsp<b>;1;</script>;1;0;0;"});
}

// An added rule, an edited server and a toggled enable box are all discarded by cancel, leaving
// both settings as loaded.
void AdRulesDialogTest::adRulesCancelLeavesSettings() {
  Settings s;
  s.b_CM_Delete = 1;
  s.l_CM_Del = {"alpha;a;1;b;1;0;0;"};
  AdRulesDialog dialog(s);
  FIND(rules, QListWidget, dialog, "rules");
  FIND(server, QLineEdit, dialog, "server");
  FIND(add, QAbstractButton, dialog, "add");
  FIND(enabled, QCheckBox, dialog, "b_CM_Delete");
  rules->setCurrentRow(0);
  server->setText("changed");
  add->click();
  enabled->click();
  FIND(cancel, QAbstractButton, dialog, "cancel");
  cancel->click();
  QCOMPARE(s.b_CM_Delete, 1);
  QCOMPARE(s.l_CM_Del, StringList{"alpha;a;1;b;1;0;0;"});
}

// QTEST_MAIN creates the application object the widgets need, then runs every private slot as a
// test.
QTEST_MAIN(AdRulesDialogTest)
#include "ad_rules_dialog_test.moc"
