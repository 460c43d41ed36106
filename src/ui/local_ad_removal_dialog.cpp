/*
 * Collects a directory and a file-name pattern, checks them, asks for confirmation and then runs
 * the ad removal over the tree with the copied rules, all on the GUI thread. The walk's callback
 * processes pending events and returns false once reject has set m_stopRequested, so the cancel
 * button and closing the window stop the walk instead of closing the dialog. m_running guards
 * against a second run started from those events.
 */
#include "ui/local_ad_removal_dialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "tools/local_ad_removal.h"
#include "ui/tool_prompts.h"

LocalAdRemovalDialog::LocalAdRemovalDialog(ToolPrompts& prompts, std::vector<std::string> rules,
                                           QWidget* parent)
    : QDialog(parent), m_prompts(prompts), m_rules(std::move(rules)) {
  setWindowTitle(QStringLiteral("広告削除設定に従ってローカルHTMLの広告を削除"));

  auto* directoryGroup = new QGroupBox(QStringLiteral("検索するディレクトリ"), this);
  m_directory = new QLineEdit(QDir::currentPath(), directoryGroup);
  m_directory->setMinimumWidth(360);
  m_browse = new QPushButton(QStringLiteral("参照(&R)"), directoryGroup);
  auto* directoryRow = new QHBoxLayout(directoryGroup);
  directoryRow->addWidget(m_directory, 1);
  directoryRow->addWidget(m_browse);

  auto* patternGroup = new QGroupBox(QStringLiteral("検索するファイル名"), this);
  m_pattern = new QLineEdit(QStringLiteral("*.*htm*"), patternGroup);
  auto* patternRow = new QHBoxLayout(patternGroup);
  patternRow->addWidget(m_pattern, 1);
  patternRow->addWidget(new QLabel(QStringLiteral("（全てのファイルの場合、*.* ）"), patternGroup));

  m_run = new QPushButton(QStringLiteral("実行(&O)"), this);
  m_cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
  m_run->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_run);
  buttons->addWidget(m_cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(directoryGroup);
  layout->addWidget(patternGroup);
  layout->addLayout(buttons);

  connect(m_browse, &QPushButton::clicked, this, &LocalAdRemovalDialog::Browse);
  connect(m_run, &QPushButton::clicked, this, &LocalAdRemovalDialog::Run);
  // Cancel goes through the overridden reject, not QDialog's own, so that it can stop a run.
  connect(m_cancel, &QPushButton::clicked, this, &LocalAdRemovalDialog::reject);
}

void LocalAdRemovalDialog::Browse() {
  const QString chosen = m_prompts.ChooseFolder(this, m_directory->text());
  if (!chosen.isEmpty()) m_directory->setText(chosen);
}

void LocalAdRemovalDialog::Run() {
  // A call to Run that arrives while the walk processes events returns here, so the walk is never
  // entered twice.
  if (m_running) return;
  // Spaces around the text are trimmed before it becomes an internal path.
  const std::string directory = PathFromDisplay(m_directory->text().trimmed());
  const std::string pattern = PathFromDisplay(m_pattern->text().trimmed());
  // Only the missing-directory and empty-pattern results stop here; every other result goes on to
  // the confirmation.
  switch (CheckLocalAdRemoval(directory, pattern)) {
    case LocalAdRemovalResult::kDirectoryMissing:
      m_prompts.ShowMessage(this, tool_text::DirectoryNotFound());
      return;
    case LocalAdRemovalResult::kPatternEmpty:
      m_prompts.ShowMessage(this, tool_text::EnterFileName());
      return;
    default:
      break;
  }
  if (!m_prompts.AskConfirm(this, tool_text::ConfirmRun())) return;

  m_running = true;
  m_stopRequested = false;
  // The caption is saved so the normal title can be put back once the walk ends, whether it
  // finished or was stopped.
  const QString caption = windowTitle();
  setWindowTitle(tool_text::Processing());
  m_run->setEnabled(false);
  m_browse->setEnabled(false);
  LocalAdRemovalCounts counts;
  // The counts are filled but never shown, and the callback ignores the file name it receives.
  RemoveLocalAds(directory, pattern, m_rules, counts, [this](std::string_view) {
    QCoreApplication::processEvents();
    return !m_stopRequested;
  });
  m_running = false;
  m_run->setEnabled(true);
  m_browse->setEnabled(true);
  setWindowTitle(caption);
  // The same finished message follows a stopped walk as a completed one.
  m_prompts.ShowMessage(this, tool_text::Finished());
}

void LocalAdRemovalDialog::reject() {
  // During a run this only asks the walk to stop; the run then finishes as
  // usual (caption back, message) and the dialog stays open.
  if (m_running) {
    m_stopRequested = true;
    return;
  }
  QDialog::reject();
}
