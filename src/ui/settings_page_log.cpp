// Page 5 "保存" of the settings dialog.
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/text_helpers.h"
#include "ui/qt_text.h"
#include "ui/settings_pages.h"

// Builds the page; the two log check boxes decide which name edits are enabled, and Fill at the
// end loads the copy.
LogPage::LogPage(Settings& copy, QWidget* parent) : SettingsPage(copy, parent) {
  auto* layout = new QVBoxLayout(this);

  auto* nameGroup = new QGroupBox(QStringLiteral("ログファイル"), this);
  auto* nameLayout = new QGridLayout(nameGroup);
  m_htmlLog = MakeCheck(nameGroup, QStringLiteral("履歴HTML　："), "b_htmllog");
  m_logName = MakeEdit(nameGroup, "s_LogName");
  m_errorLog = MakeCheck(nameGroup, QStringLiteral("エラーログ　："), "b_errorlog");
  m_errorLogName = MakeEdit(nameGroup, "s_ErrorLogName");
  nameLayout->addWidget(m_htmlLog, 0, 0);
  nameLayout->addWidget(m_logName, 0, 1);
  nameLayout->addWidget(m_errorLog, 1, 0);
  nameLayout->addWidget(m_errorLogName, 1, 1);
  layout->addWidget(nameGroup);

  auto* placeGroup = new QGroupBox(QStringLiteral("ログの保存先"), this);
  auto* placeLayout = new QVBoxLayout(placeGroup);
  m_exeDir =
      MakeCheck(placeGroup, QStringLiteral("実行ファイルと同じディレクトリ"), "b_log_exe_dir");
  m_saveDir = MakeCheck(placeGroup, QStringLiteral("保存フォルダに設定されたディレクトリ"),
                        "b_log_save_dir");
  placeLayout->addWidget(m_exeDir);
  placeLayout->addWidget(m_saveDir);
  layout->addWidget(placeGroup);

  auto* rewriteGroup = new QGroupBox(QStringLiteral("リンクの書き換え"), this);
  auto* rewriteLayout = new QVBoxLayout(rewriteGroup);
  // Radio ids 0 to 2 are the values stored in n_RewriteHTML.
  m_rewrite = new QButtonGroup(this);
  rewriteLayout->addWidget(MakeRadio(rewriteGroup, QStringLiteral("リンク先を全て書き換える"),
                                     "n_RewriteHTML", 0, m_rewrite));
  rewriteLayout->addWidget(MakeRadio(rewriteGroup,
                                     QStringLiteral("許可されたURLのサーバの場合のみ書き換える"),
                                     "n_RewriteHTML", 1, m_rewrite));
  rewriteLayout->addWidget(MakeRadio(rewriteGroup, QStringLiteral("リンク先を書き換えない"),
                                     "n_RewriteHTML", 2, m_rewrite));
  layout->addWidget(rewriteGroup);
  layout->addStretch(1);

  // setChecked does not emit clicked, so Fill refreshes the enabling itself.
  connect(m_htmlLog, &QCheckBox::clicked, this, [this] { UpdateEnabling(); });
  connect(m_errorLog, &QCheckBox::clicked, this, [this] { UpdateEnabling(); });

  Fill();
}

void LogPage::Fill() {
  m_logName->setText(FromCp932(m_copy.s_LogName));
  m_errorLogName->setText(FromCp932(m_copy.s_ErrorLogName));
  m_exeDir->setChecked(m_copy.b_log_exe_dir == 1);
  m_saveDir->setChecked(m_copy.b_log_save_dir == 1);
  m_htmlLog->setChecked(m_copy.b_htmllog == 1);
  m_errorLog->setChecked(m_copy.b_errorlog == 1);
  // A stored value outside 0 to 2 shows the first radio, but the copy itself is left unchanged
  // until Apply.
  const int rewrite =
      (m_copy.n_RewriteHTML >= 0 && m_copy.n_RewriteHTML <= 2) ? m_copy.n_RewriteHTML : 0;
  CheckRadio(m_rewrite, rewrite);
  UpdateEnabling();
}

void LogPage::Apply() {
  // A log needs a name: an emptied name keeps the page's settings as they
  // were instead of storing a log that could not be written.
  std::string logName = ToCp932(m_logName->text());
  if (logName.empty()) return;
  // Only a plain name is kept; a path would write the log elsewhere.
  if (!IsPlainFileName(logName)) logName = Settings().s_LogName;
  // A name with any dot keeps it as typed: "log" becomes "log.html", while "log.htm" or "a.b"
  // stays unchanged.
  if (logName.find('.') == std::string::npos) logName += ".html";
  m_copy.s_LogName = logName;

  std::string errorLogName = ToCp932(m_errorLogName->text());
  // The same rule as for the log name applies, with ".txt" as the added extension; when this
  // return is taken s_LogName has already been stored, but the flags and rewrite mode below are
  // not.
  if (errorLogName.empty()) return;
  if (!IsPlainFileName(errorLogName)) errorLogName = Settings().s_ErrorLogName;
  if (errorLogName.find('.') == std::string::npos) errorLogName += ".txt";
  m_copy.s_ErrorLogName = errorLogName;

  // The two location boxes are independent, so both, one or neither may be stored as set.
  m_copy.b_log_exe_dir = FlagOf(m_exeDir->isChecked());
  m_copy.b_log_save_dir = FlagOf(m_saveDir->isChecked());
  m_copy.b_htmllog = FlagOf(m_htmlLog->isChecked());
  m_copy.b_errorlog = FlagOf(m_errorLog->isChecked());
  m_copy.n_RewriteHTML = CheckedRadio(m_rewrite, 0);
}

void LogPage::UpdateEnabling() {
  // Only the name edits are disabled; Apply still reads and checks their text while a log is
  // switched off.
  m_logName->setEnabled(m_htmlLog->isChecked());
  m_errorLogName->setEnabled(m_errorLog->isChecked());
}
