// The seven pages of the settings dialog: what each control shows for the
// settings it is given (fill), what OK stores back (apply) with the clamps,
// the writes that a click makes at once, the controls that a box enables,
// the radio groups, the log-name rule and the timer word.
#include <QAbstractButton>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

#include "settings_dialog_test_support.h"
#include "ui/settings_dialog.h"

using namespace settings_test;

// Each pair of slots is data-driven: QtTest runs the _data slot to build named rows, then runs the
// test slot once per row, and QFETCH reads that row's columns by name.
class SettingsPagesTest : public QObject {
  Q_OBJECT

 private slots:
  void fillAndApply_data();
  void fillAndApply();
  void proxyAddressAndPort_data();
  void proxyAddressAndPort();
  void flagBoxes_data();
  void flagBoxes();
  void dependentControls_data();
  void dependentControls();
  void radioGroups_data();
  void radioGroups();
  void emptyLogNamesStopTheLogPage_data();
  void emptyLogNamesStopTheLogPage();
  void timerWord_data();
  void timerWord();
};

// Each row gives a key in Fields(), the value stored before the dialog opens, what its control
// must show, the text to type, and what OK must write back. For example, "cgi wait typed below
// 200" stores 800, expects 800 shown, types 100 and expects 200 applied.
void SettingsPagesTest::fillAndApply_data() {
  QTest::addColumn<QString>("key");
  QTest::addColumn<QString>("stored");
  QTest::addColumn<QString>("shown");
  QTest::addColumn<QString>("typed");  // null: left as shown
  QTest::addColumn<QString>("applied");
  auto row = [](const char* name, const char* key, const QString& stored, const QString& shown,
                const QString& typed, const QString& applied) {
    QTest::newRow(name) << QString::fromLatin1(key) << stored << shown << typed << applied;
  };
  // A default-constructed QString is null, so fillAndApply leaves the control as filled. A ""
  // argument becomes an empty but non-null QString and is really typed, so "emptied" rows differ
  // from `keep` rows.
  const QString keep;

  // Page 6: waits, stall time, sizes, default page, retries.
  row("cgi wait typed below 200", "n_Wait_CGI", "800", "800", "100", "200");
  // The normal wait is clamped to 10000 at the top, as the CGI wait is clamped to 200 at the
  // bottom.
  row("normal wait typed above 10000", "n_WaitTime", "400", "400", "20000", "10000");
  // The dialog reads the leading digits, so "1500ms" gives 1500. QString::toInt on the same text
  // would give 0, so this is the dialog's own parsing.
  row("html wait takes the leading integer", "n_Wait_HTML", "600", "600", "1500ms", "1500");
  row("wait without digits is 0", "n_WaitTime", "400", "400", "abc", "0");
  // Out-of-range stored values are clamped already when the control is filled: 50 shows as 200 and
  // is stored as 200 even though nothing is typed.
  row("stored cgi wait below 200 shows 200", "n_Wait_CGI", "50", "200", keep, "200");
  row("stored html wait above 10000", "n_Wait_HTML", "30000", "10000", keep, "10000");
  // The stall time is kept within 30..300 both on fill and on OK, as this row and the two after it
  // show (10 becomes 30, 999 becomes 300).
  row("stored stall 10 shows and stays 30", "n_RegetSecond", "10", "30", keep, "30");
  row("stall typed 10 becomes 30", "n_RegetSecond", "50", "50", "10", "30");
  row("stall typed 999 becomes 300", "n_RegetSecond", "50", "50", "999", "300");
  // The upper size takes at least nine digits unchanged, so no range clamp or short length limit
  // applies to it.
  row("upper size, nine digits", "n_UpperSize", "10000000", "10000000", "123456789", "123456789");
  // An emptied numeric edit has no leading digits and is stored as 0.
  row("emptied lower size is 0", "n_BottomSize", "5", "5", "", "0");
  // 250 goes through as typed, unlike the wait and stall fields.
  row("retry count is not range-checked", "n_RetryCnt", "3", "3", "250", "250");
  row("default page", "s_DefaultPage", "index.html", "index.html", "top.htm", "top.htm");
  // An emptied default page is not stored; the previous name stays in the settings.
  row("emptied default page keeps the name", "s_DefaultPage", "index.html", "index.html", "",
      "index.html");
  // Page 5: log names.
  row("history log without a dot gets .html", "s_LogName", "Log.html", "Log.html", "history",
      "history.html");
  // A name that already contains a dot is stored as typed; the suffix is added only when there is
  // no dot at all.
  row("history log with a dot", "s_LogName", "Log.html", "Log.html", "hist.htm", "hist.htm");
  // The stored default itself has two dots. Only the typed name decides whether ".txt" is added.
  row("error log without a dot gets .txt", "s_ErrorLogName", "Error.log.txt", "Error.log.txt",
      "errors", "errors.txt");
  // Page 1: request headers and cookie.
  row("user agent", "s_UserAgent", "Mozilla/4.7 [ja] (Win98; I)", "Mozilla/4.7 [ja] (Win98; I)",
      "Test/1.0", "Test/1.0");
  // These text rows start from an empty stored value, so the fill shows an empty edit.
  row("referer", "s_Referer", "", "", "http://ref.example/", "http://ref.example/");
  row("accept", "s_Accept", "*/*", "*/*", "text/html", "text/html");
  row("accept language", "s_AccLanguage", "ja, en", "ja, en", "en", "en");
  row("cookie url", "s_Cookie_URL", "http://", "http://", "http://c.example/", "http://c.example/");
  row("cookie data", "b_Cookie_Data", "", "", "id=1", "id=1");
  // Page 2: authentication.
  row("realm", "s_AuthName", "", "", "Members", "Members");
  row("user", "s_AuthUser", "", "", "alice", "alice");
  // Punctuation such as ';' and '!' is stored unchanged.
  row("password", "s_AuthPass", "secret", "secret", "p@ss;!", "p@ss;!");
  // Page 3: the sound file.
  row("wave file", "s_WaveFile", "", "", "/tmp/done.wav", "/tmp/done.wav");
  // Page 0: depth, title, save location, in code page 932 and back.
  row("depth", "n_Depth", "10", "10", "55", "55");
  // SetField stores this through ToCp932 and GetField reads it back through FromCp932. The row
  // passes only if the dialog keeps Japanese text intact through that round trip.
  row("japanese site title", "s_HPTitle", QStringLiteral("旧タイトル"),
      QStringLiteral("旧タイトル"), QStringLiteral("日本語のサイト"),
      QStringLiteral("日本語のサイト"));
  // The stored value equals the one SampleSettings already sets, and the typed path mixes ASCII
  // and Japanese.
  row("save location", "s_Directory", "/srv/mirror/", "/srv/mirror/",
      QStringLiteral("/home/u/保存"), QStringLiteral("/home/u/保存"));
}

// The dialog fills its controls from `copy` when it is constructed, and OK writes back into that
// same object. That is why SetField runs before construction and GetField reads `copy` after the
// click.
void SettingsPagesTest::fillAndApply() {
  QFETCH(QString, key);
  QFETCH(QString, stored);
  QFETCH(QString, shown);
  QFETCH(QString, typed);
  QFETCH(QString, applied);

  Settings copy = SampleSettings();
  SetField(copy, key, stored);
  SettingsDialog dialog(copy);
  FIND(control, QWidget, dialog, key);
  QCOMPARE(ControlText(control), shown);
  // Only a null `typed` skips typing; an empty string clears the control.
  if (!typed.isNull()) SetControlText(control, typed);
  FIND(ok, QAbstractButton, dialog, "ok");
  // The test clicks the real OK button rather than calling accept(), so the button's connection is
  // covered too. The Accepted result shows that no check refused the input.
  ok->click();
  QCOMPARE(dialog.result(), int(QDialog::Accepted));
  QCOMPARE(GetField(copy, key), applied);
}

// The proxy setting is one string. The dialog splits it at its last colon into an address edit and
// a port edit. On OK it appends ":port" only when the address has no colon and the port is not
// empty.
void SettingsPagesTest::proxyAddressAndPort_data() {
  QTest::addColumn<QString>("stored");
  QTest::addColumn<QString>("shownAddress");
  QTest::addColumn<QString>("shownPort");
  QTest::addColumn<QString>("typedAddress");
  QTest::addColumn<QString>("typedPort");
  QTest::addColumn<QString>("applied");
  auto row = [](const char* name, const QString& stored, const QString& shownAddress,
                const QString& shownPort, const QString& typedAddress, const QString& typedPort,
                const QString& applied) {
    QTest::newRow(name) << stored << shownAddress << shownPort << typedAddress << typedPort
                        << applied;
  };

  row("host and port split", "proxy.example:8080", "proxy.example", "8080", "proxy.example", "8080",
      "proxy.example:8080");
  // "a:b:3128" shows as "a:b" and "3128". Because the address then holds a colon, the port is
  // dropped on OK, so this value does not round-trip.
  row("split at the last colon", "a:b:3128", "a:b", "3128", "a:b", "3128", "a:b");
  row("no colon, all address", "plain", "plain", "", "plain", "", "plain");
  row("port appended to an address without colon", "", "", "", "host", "8080", "host:8080");
  // The typed address already has a colon, so the port 8080 is ignored.
  row("address with colon ignores the port", "", "", "", "host:3128", "8080", "host:3128");
  // With the port emptied, no colon is appended and only "host" is stored.
  row("empty port stores the address alone", "old:1", "old", "1", "host", "", "host");
}

void SettingsPagesTest::proxyAddressAndPort() {
  QFETCH(QString, stored);
  QFETCH(QString, shownAddress);
  QFETCH(QString, shownPort);
  QFETCH(QString, typedAddress);
  QFETCH(QString, typedPort);
  QFETCH(QString, applied);

  Settings copy = SampleSettings();
  // s_proxyname is not in Fields(), so the test sets it directly in the same code page as
  // SetField.
  copy.s_proxyname = ToCp932(stored);
  SettingsDialog dialog(copy);
  FIND(address, QLineEdit, dialog, "s_proxyname");
  FIND(port, QLineEdit, dialog, "s_proxyname_port");
  QCOMPARE(address->text(), shownAddress);
  QCOMPARE(port->text(), shownPort);
  address->setText(typedAddress);
  port->setText(typedPort);
  // Here accept() is called directly; the OK button path is covered by fillAndApply.
  dialog.accept();
  QCOMPARE(FromCp932(copy.s_proxyname), applied);
}

namespace {

// Every check box maps to an int field that holds 0 or 1. n_DownDepth is driven by a check box
// despite its prefix.
const std::map<QString, IntField>& FlagFields() {
  static const std::map<QString, IntField> flags = {
      {"b_else_src", &Settings::b_else_src},
      {"b_query_src", &Settings::b_query_src},
      {"b_updir_src", &Settings::b_updir_src},
      {"b_else_href", &Settings::b_else_href},
      {"b_query_href", &Settings::b_query_href},
      {"b_updir_href", &Settings::b_updir_href},
      {"b_FileSizeDown", &Settings::b_FileSizeDown},
      {"n_DownDepth", &Settings::n_DownDepth},
      {"b_AutoReget", &Settings::b_AutoReget},
      {"b_UpdateFile", &Settings::b_UpdateFile},
      {"b_SavedFrom", &Settings::b_SavedFrom},
      {"b_blog_calendar", &Settings::b_blog_calendar},
      {"b_DisableReadMeta", &Settings::b_DisableReadMeta},
      {"b_DontConvPercent", &Settings::b_DontConvPercent},
      {"b_GetRedirect", &Settings::b_GetRedirect},
      {"b_MakeTitleDir", &Settings::b_MakeTitleDir},
      {"b_UARandom", &Settings::b_UARandom},
      {"b_SendCookie", &Settings::b_SendCookie},
      {"b_useproxy", &Settings::b_useproxy},
      {"b_Auth", &Settings::b_Auth},
      {"b_NoCertCheck", &Settings::b_NoCertCheck},
      {"b_Compress", &Settings::b_Compress},
      {"b_ExitWindows", &Settings::b_ExitWindows},
      {"b_SoundWave", &Settings::b_SoundWave},
      {"b_ShowMessage", &Settings::b_ShowMessage},
      {"b_AutoTimer", &Settings::b_AutoTimer},
      {"b_htmllog", &Settings::b_htmllog},
      {"b_errorlog", &Settings::b_errorlog},
      {"b_log_exe_dir", &Settings::b_log_exe_dir},
      {"b_log_save_dir", &Settings::b_log_save_dir},
      {"b_UpperSize", &Settings::b_UpperSize},
      {"b_BottomSize", &Settings::b_BottomSize},
  };
  return flags;
}

}  // namespace

void SettingsPagesTest::flagBoxes_data() {
  QTest::addColumn<QString>("key");
  QTest::addColumn<bool>("immediate");  // the click writes the copy at once

  // Page 0's boxes write their flag when clicked; the other pages on OK.
  for (const char* key : {"b_else_src", "b_query_src", "b_updir_src", "b_else_href", "b_query_href",
                          "b_updir_href", "b_FileSizeDown", "n_DownDepth", "b_AutoReget",
                          "b_UpdateFile", "b_SavedFrom", "b_blog_calendar", "b_DisableReadMeta",
                          "b_DontConvPercent", "b_GetRedirect", "b_MakeTitleDir"}) {
    QTest::newRow(key) << QString::fromLatin1(key) << true;
  }
  for (const char* key :
       {"b_UARandom", "b_SendCookie", "b_useproxy", "b_Auth", "b_NoCertCheck", "b_Compress",
        "b_ExitWindows", "b_SoundWave", "b_ShowMessage", "b_AutoTimer", "b_htmllog", "b_errorlog",
        "b_log_exe_dir", "b_log_save_dir", "b_UpperSize", "b_BottomSize"}) {
    QTest::newRow(key) << QString::fromLatin1(key) << false;
  }
}

// Each flag runs twice, from 0 and from 1, on a fresh copy and dialog. For example, a deferred box
// starting at 0 leaves the copy at 0 after the click and turns it to 1 on accept. An immediate box
// is already 1 after the click.
void SettingsPagesTest::flagBoxes() {
  QFETCH(QString, key);
  QFETCH(bool, immediate);

  const IntField field = FlagFields().at(key);
  for (int initial : {0, 1}) {
    Settings copy = SampleSettings();
    copy.*field = initial;
    SettingsDialog dialog(copy);
    FIND(box, QAbstractButton, dialog, key);
    QCOMPARE(box->isChecked(), initial == 1);
    box->click();
    // 1 - initial is the toggled value (0→1, 1→0), expected only for immediate boxes before
    // accept.
    QCOMPARE(copy.*field, immediate ? 1 - initial : initial);
    dialog.accept();
    QCOMPARE(copy.*field, 1 - initial);
  }
}

// Each control must be enabled exactly while its box is checked. "daySpecified" is a dialog-only
// box with no Settings field of its own.
void SettingsPagesTest::dependentControls_data() {
  QTest::addColumn<QString>("box");
  QTest::addColumn<QString>("control");
  auto row = [](const char* name, const char* box, const char* control) {
    QTest::newRow(name) << QString::fromLatin1(box) << QString::fromLatin1(control);
  };

  row("depth limit", "n_DownDepth", "n_Depth");
  row("cookie url", "b_SendCookie", "s_Cookie_URL");
  row("cookie data", "b_SendCookie", "b_Cookie_Data");
  row("proxy address", "b_useproxy", "s_proxyname");
  row("proxy port", "b_useproxy", "s_proxyname_port");
  row("realm", "b_Auth", "s_AuthName");
  row("user", "b_Auth", "s_AuthUser");
  row("password", "b_Auth", "s_AuthPass");
  row("wave file", "b_SoundWave", "s_WaveFile");
  row("timer day", "daySpecified", "day");
  row("history log name", "b_htmllog", "s_LogName");
  row("error log name", "b_errorlog", "s_ErrorLogName");
}

void SettingsPagesTest::dependentControls() {
  QFETCH(QString, box);
  QFETCH(QString, control);

  Settings copy = SampleSettings();
  SettingsDialog dialog(copy);
  FIND(check, QAbstractButton, dialog, box);
  FIND(widget, QWidget, dialog, control);
  // The box is clicked twice, so both directions of the toggle are checked whatever state
  // SampleSettings starts it in.
  for (int round = 0; round < 2; ++round) {
    QCOMPARE(widget->isEnabled(), check->isChecked());
    check->click();
    QCOMPARE(widget->isEnabled(), check->isChecked());
  }
}

// The radios of a group are named key_0 to key_2. storedAfterFill records whether building the
// dialog already rewrites an out-of-range stored value.
void SettingsPagesTest::radioGroups_data() {
  QTest::addColumn<QString>("key");
  QTest::addColumn<int>("stored");
  QTest::addColumn<int>("shown");  // -1: no radio checked
  QTest::addColumn<int>("storedAfterFill");
  QTest::addColumn<int>("clicked");  // -1: none clicked
  QTest::addColumn<int>("applied");
  auto row = [](const char* name, const char* key, int stored, int shown, int storedAfterFill,
                int clicked, int applied) {
    QTest::newRow(name) << QString::fromLatin1(key) << stored << shown << storedAfterFill << clicked
                        << applied;
  };

  row("title type 1 to 2", "n_HPTitleType", 1, 1, 1, 2, 2);
  // For the title type, 7 is corrected to 0 at fill time, in the radio and in the settings alike.
  row("title type out of range set to 0", "n_HPTitleType", 7, 0, 0, -1, 0);
  row("referer auto to first only", "n_Referer", 1, 1, 1, 2, 2);
  // For the referer, 5 checks no radio and survives accept when nothing is clicked.
  row("referer out of range kept when nothing clicked", "n_Referer", 5, -1, 5, -1, 5);
  row("rewrite mode 2 to 1", "n_RewriteHTML", 2, 2, 2, 1, 1);
  // For the rewrite mode, 9 checks radio 0 and stays 9 until accept writes 0. So each group
  // handles out-of-range values differently.
  row("rewrite out of range shown and stored as 0", "n_RewriteHTML", 9, 0, 9, -1, 0);
}

void SettingsPagesTest::radioGroups() {
  QFETCH(QString, key);
  QFETCH(int, stored);
  QFETCH(int, shown);
  QFETCH(int, storedAfterFill);
  QFETCH(int, clicked);
  QFETCH(int, applied);

  Settings copy = SampleSettings();
  SetField(copy, key, QString::number(stored));
  SettingsDialog dialog(copy);
  // This is read before any click, to see what the constructor alone did to the field.
  QCOMPARE(GetField(copy, key).toInt(), storedAfterFill);
  // With shown -1, every radio must be unchecked. Otherwise exactly the radio at index `shown`
  // must be checked.
  for (int value = 0; value <= 2; ++value) {
    FIND(radio, QRadioButton, dialog, QStringLiteral("%1_%2").arg(key).arg(value));
    QCOMPARE(radio->isChecked(), value == shown);
  }
  if (clicked >= 0) {
    FIND(radio, QRadioButton, dialog, QStringLiteral("%1_%2").arg(key).arg(clicked));
    radio->click();
  }
  if (key == "n_HPTitleType") {
    // The title edit is for "直接入力" only.
    FIND(title, QLineEdit, dialog, "s_HPTitle");
    // The effective choice is the clicked radio, or the filled one when none is clicked. For
    // example, row "title type 1 to 2" clicks 2, so the edit must be enabled.
    QCOMPARE(title->isEnabled(), (clicked >= 0 ? clicked : shown) == 2);
  }
  dialog.accept();
  QCOMPARE(GetField(copy, key).toInt(), applied);
}

// The rows show that the four log flags and the rewrite mode are stored only when both log names
// are non-empty. An empty history name also keeps the error name from being taken, while an empty
// error name still lets the history name through with ".html" added.
void SettingsPagesTest::emptyLogNamesStopTheLogPage_data() {
  QTest::addColumn<QString>("logName");
  QTest::addColumn<QString>("errorLogName");
  QTest::addColumn<QString>("storedLogName");
  QTest::addColumn<QString>("storedErrorLogName");
  QTest::addColumn<bool>("restApplied");

  QTest::newRow("history name emptied: nothing taken") << ""
                                                       << "new.txt"
                                                       << "Log.html"
                                                       << "Error.log.txt" << false;
  QTest::newRow("error name emptied: only the history name taken") << "new"
                                                                   << ""
                                                                   << "new.html"
                                                                   << "Error.log.txt" << false;
  QTest::newRow("both names given: everything taken") << "new"
                                                      << "err"
                                                      << "new.html"
                                                      << "err.txt" << true;
}

// The four log boxes start at 1 in SampleSettings, so clicking each should store 0. The rewrite
// radio starts at 0 and is clicked to 2. Those changes mark whether the rest of the page was
// applied.
void SettingsPagesTest::emptyLogNamesStopTheLogPage() {
  QFETCH(QString, logName);
  QFETCH(QString, errorLogName);
  QFETCH(QString, storedLogName);
  QFETCH(QString, storedErrorLogName);
  QFETCH(bool, restApplied);

  Settings copy = SampleSettings();
  SettingsDialog dialog(copy);
  FIND(logEdit, QLineEdit, dialog, "s_LogName");
  FIND(errorLogEdit, QLineEdit, dialog, "s_ErrorLogName");
  logEdit->setText(logName);
  errorLogEdit->setText(errorLogName);
  for (const char* box : {"b_htmllog", "b_errorlog", "b_log_exe_dir", "b_log_save_dir"}) {
    FIND(check, QAbstractButton, dialog, box);
    check->click();  // each defaults to 1
  }
  FIND(radio, QRadioButton, dialog, "n_RewriteHTML_2");
  radio->click();
  dialog.accept();

  QCOMPARE(FromCp932(copy.s_LogName), storedLogName);
  QCOMPARE(FromCp932(copy.s_ErrorLogName), storedErrorLogName);
  const int flag = restApplied ? 0 : 1;
  QCOMPARE(copy.b_htmllog, flag);
  QCOMPARE(copy.b_errorlog, flag);
  QCOMPARE(copy.b_log_exe_dir, flag);
  QCOMPARE(copy.b_log_save_dir, flag);
  QCOMPARE(copy.n_RewriteHTML, restApplied ? 2 : 0);
}

// nAutoStartTime packs the minute in bits 0-7, the hour from bit 8, the day from bit 16, plus the
// day-specified, AM and latch bits. For example, 3:30 PM on day 15 is (15<<16)|(3<<8)|30 with
// `day` set and `am` clear.
void SettingsPagesTest::timerWord_data() {
  QTest::addColumn<int>("stored");
  QTest::addColumn<QString>("shown");     // "AM|PM, day specified 0|1, day, hour, minute"
  QTest::addColumn<QString>("typedDay");  // null: left as shown
  QTest::addColumn<QString>("typedHour");
  QTest::addColumn<QString>("typedMinute");
  QTest::addColumn<bool>("clickPm");
  QTest::addColumn<int>("applied");
  auto row = [](const char* name, int stored, const char* shown, const QString& typedDay,
                const QString& typedHour, const QString& typedMinute, bool clickPm, int applied) {
    QTest::newRow(name) << stored << QString::fromLatin1(shown) << typedDay << typedHour
                        << typedMinute << clickPm << applied;
  };
  const QString keep;
  const int day = 1 << 23;
  const int am = 1 << 24;
  // The latch bit is shown by no control and is dropped on apply. PM is the absence of the `am`
  // bit.
  const int latch = 1 << 25;

  row("default, unchanged", am, "AM,0,0,0,0", keep, keep, keep, false, am);
  row("pm, day 15, 3:30; apply clears the latch", latch | day | (15 << 16) | (3 << 8) | 30,
      "PM,1,15,3,30", keep, keep, keep, false, day | (15 << 16) | (3 << 8) | 30);
  // The top six bits (26-31) are set here and must come out clear, leaving only `am` and the
  // minute 5.
  row("reserved bits cleared", int(0xFC000000u) | am | 5, "AM,0,0,0,5", keep, keep, keep, false,
      am | 5);
  // The hour is clamped to 11, so the edit holds a 12-hour value beside the AM/PM radios.
  row("hour 12 becomes 11", am, "AM,0,0,0,0", keep, "12", "7", false, am | (11 << 8) | 7);
  // Clicking PM clears the `am` bit, and minute 75 is clamped to 59, giving (9<<8)|59.
  row("minute 75 becomes 59, pm", am, "AM,0,0,0,0", keep, "9", "75", true, (9 << 8) | 59);
  // The stored `day` bit checks the box, and day 40 is clamped to 31 (31<<16).
  row("day 40 becomes 31", day | am, "AM,1,0,0,0", "40", keep, keep, false, day | am | (31 << 16));
}

void SettingsPagesTest::timerWord() {
  QFETCH(int, stored);
  QFETCH(QString, shown);
  QFETCH(QString, typedDay);
  QFETCH(QString, typedHour);
  QFETCH(QString, typedMinute);
  QFETCH(bool, clickPm);
  QFETCH(int, applied);

  Settings copy = SampleSettings();
  copy.nAutoStartTime = stored;
  SettingsDialog dialog(copy);
  // AM is the radio with index 1 and PM the one with index 0.
  FIND(amRadio, QRadioButton, dialog, "ampm_1");
  FIND(pmRadio, QRadioButton, dialog, "ampm_0");
  FIND(daySpecified, QAbstractButton, dialog, "daySpecified");
  FIND(dayEdit, QLineEdit, dialog, "day");
  FIND(hourEdit, QLineEdit, dialog, "hour");
  FIND(minuteEdit, QLineEdit, dialog, "minute");
  // The five visible states are joined into one string so a single QCOMPARE shows them all. "none"
  // marks neither radio checked.
  QCOMPARE(QStringList({amRadio->isChecked() ? "AM" : (pmRadio->isChecked() ? "PM" : "none"),
                        daySpecified->isChecked() ? "1" : "0", dayEdit->text(), hourEdit->text(),
                        minuteEdit->text()})
               .join(u','),
           shown);
  // Each time edit accepts up to six characters, so values like 75 or 40 can be typed and must be
  // clamped on apply.
  for (QLineEdit* edit : {dayEdit, hourEdit, minuteEdit}) QCOMPARE(edit->maxLength(), 6);
  if (!typedDay.isNull()) dayEdit->setText(typedDay);
  if (!typedHour.isNull()) hourEdit->setText(typedHour);
  if (!typedMinute.isNull()) minuteEdit->setText(typedMinute);
  if (clickPm) pmRadio->click();
  dialog.accept();
  QCOMPARE(copy.nAutoStartTime, applied);
}

// QTEST_MAIN creates the QApplication and runs every private slot. The .moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(SettingsPagesTest)
#include "settings_pages_test.moc"
