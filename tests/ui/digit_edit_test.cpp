// CDigitEdit: which typed keys and pasted texts reach the field.
#include "ui/digit_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QtTest>

namespace {

// Types `text` key by key, non-ASCII characters included (an input method
// delivers those as key events carrying the text).
void Type(QWidget* widget, const QString& text) {
  for (QChar ch : text) {
    // Characters below 0x80 go through keyClick, which turns the char into a key code plus its
    // text; anything else cannot be given as a char key, so it is sent as Key_unknown carrying
    // only the text.
    if (ch.unicode() < 0x80) {
      QTest::keyClick(widget, char(ch.unicode()));
    } else {
      // The full-width digits of the "full width digits swallowed" row take this path, so the
      // field sees their text with no digit key code.
      QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
  }
}

}  // namespace

// Each slot builds its own CDigitEdit with no parent, so nothing carries over from one case to the
// next.
class DigitEditTest : public QObject {
  Q_OBJECT

 private slots:
  void typing_data();
  void typing();
  void backspaceAlwaysWorks();
  void cursorKeysStillMove();
  void paste_data();
  void paste();
};

// Columns: the maximum length passed to the constructor, the text set before typing, the keys
// typed after it, and the text the field must end with.
void DigitEditTest::typing_data() {
  QTest::addColumn<int>("maxLength");
  QTest::addColumn<QString>("initial");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("expected");

  QTest::newRow("digits") << 6 << ""
                          << "0123"
                          << "0123";
  // From "a1-b2+.c 3" only 1, 2 and 3 survive: letters, signs, the dot and the space are each
  // dropped one by one, and the digits around them still get in.
  QTest::newRow("letters and signs swallowed") << 6 << ""
                                               << "a1-b2+.c 3"
                                               << "123";
  // Full-width digits are digits to Unicode yet are refused; only the ASCII 3 gets in.
  QTest::newRow("full width digits swallowed") << 6 << "" << QStringLiteral("１２3") << "3";
  // Eight digits against a limit of 6 keep the first six; 7 and 8 are dropped.
  QTest::newRow("stops at six by default") << 6 << ""
                                           << "12345678"
                                           << "123456";
  // The field is already at its limit: the new key is dropped and the existing text is not
  // replaced.
  QTest::newRow("full field takes nothing") << 6 << "999999"
                                            << "1"
                                            << "999999";
  QTest::newRow("nine for the size fields") << 9 << ""
                                            << "1234567890"
                                            << "123456789";
}

void DigitEditTest::typing() {
  QFETCH(int, maxLength);
  QFETCH(QString, initial);
  QFETCH(QString, typed);
  QFETCH(QString, expected);

  // The second constructor argument sets the maximum length; the parent is null.
  CDigitEdit edit(nullptr, maxLength);
  edit.setText(initial);
  // Puts the cursor after the initial text so the typed keys are appended to it.
  edit.setCursorPosition(initial.size());
  Type(&edit, typed);
  QCOMPARE(edit.text(), expected);
}

void DigitEditTest::backspaceAlwaysWorks() {
  CDigitEdit edit;
  // The default limit is 6, which the other default-built cases here rely on.
  QCOMPARE(edit.maxLength(), 6);
  edit.setText(QStringLiteral("123456"));
  edit.setCursorPosition(6);
  // Backspace still works on a full field: the limit only holds back insertions.
  QTest::keyClick(&edit, Qt::Key_Backspace);
  QCOMPARE(edit.text(), QStringLiteral("12345"));
  // With one place freed a digit fits again: 12345 plus 7 gives 123457.
  QTest::keyClicks(&edit, QStringLiteral("7"));
  QCOMPARE(edit.text(), QStringLiteral("123457"));
}

void DigitEditTest::cursorKeysStillMove() {
  CDigitEdit edit;
  QTest::keyClicks(&edit, QStringLiteral("12"));
  // Left puts the cursor between 1 and 2, so the 3 is inserted there: 12 becomes 132.
  QTest::keyClick(&edit, Qt::Key_Left);
  QTest::keyClicks(&edit, QStringLiteral("3"));
  QCOMPARE(edit.text(), QStringLiteral("132"));
  QTest::keyClick(&edit, Qt::Key_Home);
  // Home then Delete removes the first character, the 1, leaving 32.
  QTest::keyClick(&edit, Qt::Key_Delete);
  QCOMPARE(edit.text(), QStringLiteral("32"));
}

void DigitEditTest::paste_data() {
  QTest::addColumn<QString>("clipboard");
  QTest::addColumn<QString>("expected");

  // Every row pastes after "12" with the cursor at its end and the default limit of 6.
  QTest::newRow("digits come in") << "789"
                                  << "12789";
  // One non-digit refuses the whole paste, unlike typing, which drops characters one at a time.
  QTest::newRow("any non-digit refuses the paste") << "7a8"
                                                   << "12";
  QTest::newRow("spaces refuse the paste") << " 78"
                                           << "12";
  // 12 plus the six pasted digits would be eight characters; only the first four pasted, 7890, fit
  // into six.
  QTest::newRow("cut at the maximum length") << "789012"
                                             << "127890";
}

void DigitEditTest::paste() {
  QFETCH(QString, clipboard);
  QFETCH(QString, expected);

  CDigitEdit edit;
  edit.setText(QStringLiteral("12"));
  edit.setCursorPosition(2);
  // This is the application clipboard, shared by every row; each row overwrites it before pasting.
  QApplication::clipboard()->setText(clipboard);
  // The platform's standard paste shortcut is sent as a key event, so the paste goes through the
  // field's key handling as a user's would.
  QTest::keySequence(&edit, QKeySequence::Paste);
  QCOMPARE(edit.text(), expected);
}

QTEST_MAIN(DigitEditTest)
#include "digit_edit_test.moc"
