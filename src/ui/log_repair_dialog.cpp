/*
 * Lets the user pick a history log and repairs it on the GUI thread; the walk's callback processes
 * pending events and returns false once reject has set m_stopRequested. Run turns the tool's
 * result into one message, and a cancelled repair shows none.
 */
#include "ui/log_repair_dialog.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "tools/log_repair.h"
#include "ui/tool_prompts.h"

LogRepairDialog::LogRepairDialog(ToolPrompts& prompts, const std::string& logPath, QWidget* parent)
    : QDialog(parent), m_prompts(prompts) {
  setWindowTitle(QStringLiteral("履歴HTMLの修正"));

  auto* group = new QGroupBox(
      QStringLiteral("重複したリンクと存在しないファイルへのリンクを削除します"), this);
  // The internal path is converted for display; Run converts the field back with PathFromDisplay.
  m_path = new QLineEdit(PathToDisplay(logPath), group);
  m_path->setMinimumWidth(360);
  m_browse = new QPushButton(QStringLiteral("参照"), group);
  auto* row = new QHBoxLayout(group);
  row->addWidget(m_path, 1);
  row->addWidget(m_browse);

  m_run = new QPushButton(QStringLiteral("実行"), this);
  m_cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ(&C)"), this);
  m_run->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_run);
  buttons->addWidget(m_cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addLayout(buttons);

  connect(m_browse, &QPushButton::clicked, this, &LogRepairDialog::Browse);
  connect(m_run, &QPushButton::clicked, this, &LogRepairDialog::Run);
  connect(m_cancel, &QPushButton::clicked, this, &LogRepairDialog::reject);
}

void LogRepairDialog::Browse() {
  const QString chosen = m_prompts.ChooseHtmlFile(this, m_path->text());
  if (!chosen.isEmpty()) m_path->setText(chosen);
}

void LogRepairDialog::Run() {
  // There is no check or confirmation before the walk: the tool itself reports a missing file
  // through its result.
  if (m_running) return;
  m_running = true;
  m_stopRequested = false;
  m_run->setEnabled(false);
  m_browse->setEnabled(false);
  LogRepairCounts counts;
  const LogRepairResult result =
      RepairHistoryLog(PathFromDisplay(m_path->text().trimmed()), counts, [this](std::string_view) {
        QCoreApplication::processEvents();
        return !m_stopRequested;
      });
  m_running = false;
  m_run->setEnabled(true);
  m_browse->setEnabled(true);

  switch (result) {
    case LogRepairResult::kRepaired:
      m_prompts.ShowMessage(this, tool_text::Finished());
      break;
    case LogRepairResult::kFileMissing:
      m_prompts.ShowMessage(this, tool_text::FileNotFound());
      break;
    // A failed read and a failed write both show the cannot-write message.
    case LogRepairResult::kReadFailed:
    case LogRepairResult::kWriteFailed:
      m_prompts.ShowMessage(this, tool_text::CannotWrite());
      break;
    case LogRepairResult::kCancelled:
      break;
  }
}

void LogRepairDialog::reject() {
  // During a run this only sets the stop flag; the walk then ends, the buttons come back and the
  // dialog stays open.
  if (m_running) {
    m_stopRequested = true;
    return;
  }
  QDialog::reject();
}
