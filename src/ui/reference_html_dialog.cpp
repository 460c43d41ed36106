/*
 * A dialog that takes a directory, a list of file-name patterns and a prune option, then runs
 * BuildReferenceHtml on them. Run checks the directory, splits the pattern box into lines and asks
 * for confirmation. It then runs the build on the GUI thread itself; the progress callback pumps
 * events and returns false once reject has set m_stopRequested. m_running ties Run and reject
 * together: while it is set, Cancel and closing only request a stop, and a nested Run returns at
 * once.
 */
#include "ui/reference_html_dialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/text_helpers.h"
#include "platform/fs.h"
#include "tools/reference_html.h"
#include "ui/tool_prompts.h"

ReferenceHtmlDialog::ReferenceHtmlDialog(ToolPrompts& prompts, const std::string& directory,
                                         QWidget* parent)
    : QDialog(parent), m_prompts(prompts) {
  setWindowTitle(QStringLiteral("参照HTML作成"));

  m_directory = new QLineEdit(PathToDisplay(directory), this);
  m_browse = new QPushButton(QStringLiteral("参照"), this);
  m_prune = new QCheckBox(
      QStringLiteral("ファイルが見つかった場合、それ以下のディレクトリを検索しない"), this);

  auto* patternsGroup = new QGroupBox(QStringLiteral("検索するファイル名"), this);
  m_patterns = new QPlainTextEdit(patternsGroup);
  m_patterns->setLineWrapMode(QPlainTextEdit::NoWrap);
  m_patterns->setPlainText(
      QString::fromUtf8(AppendDefaultIndexPatterns("", "\n")));  // the defaults are ASCII
  auto* example = new QLabel(QStringLiteral("例：全てのファイルの場合、*.*。"), patternsGroup);
  auto* note =
      new QLabel(QStringLiteral("（注）ファイルは上から順番に\n検索されます。"), patternsGroup);
  m_addDefaults = new QPushButton(QStringLiteral("index系html追加"), patternsGroup);
  auto* hints = new QVBoxLayout;
  hints->addWidget(example);
  hints->addWidget(note);
  hints->addWidget(m_addDefaults);
  hints->addStretch();
  auto* groupLayout = new QHBoxLayout(patternsGroup);
  groupLayout->addWidget(m_patterns, 1);
  groupLayout->addLayout(hints);

  m_run = new QPushButton(QStringLiteral("実行"), this);
  m_cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
  m_run->setDefault(true);

  auto* directoryRow = new QHBoxLayout;
  directoryRow->addWidget(new QLabel(QStringLiteral("ディレクトリ"), this));
  directoryRow->addWidget(m_directory, 1);
  directoryRow->addWidget(m_browse);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_run);
  buttons->addWidget(m_cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(directoryRow);
  layout->addWidget(m_prune);
  layout->addWidget(patternsGroup, 1);
  layout->addLayout(buttons);

  connect(m_browse, &QPushButton::clicked, this, &ReferenceHtmlDialog::Browse);
  connect(m_addDefaults, &QPushButton::clicked, this, &ReferenceHtmlDialog::AddDefaults);
  connect(m_run, &QPushButton::clicked, this, &ReferenceHtmlDialog::Run);
  connect(m_cancel, &QPushButton::clicked, this, &ReferenceHtmlDialog::reject);
}

void ReferenceHtmlDialog::Browse() {
  const QString chosen = m_prompts.ChooseFolder(this, m_directory->text());
  if (!chosen.isEmpty()) m_directory->setText(chosen);
}

void ReferenceHtmlDialog::AddDefaults() {
  // The typed patterns pass through PathFromDisplay first, so AppendDefaultIndexPatterns gets them
  // in the same form Run uses; the result replaces the whole text.
  const std::string text = PathFromDisplay(m_patterns->toPlainText());
  m_patterns->setPlainText(PathToDisplay(AppendDefaultIndexPatterns(text, "\n")));
}

void ReferenceHtmlDialog::Run() {
  // processEvents inside the build can deliver events to this dialog while Run is still on the
  // stack; this flag makes any nested call return at once.
  if (m_running) return;
  const std::string directory = PathFromDisplay(m_directory->text().trimmed());
  // Checked before the confirmation, so an empty or missing directory is reported without asking
  // first.
  if (directory.empty() || !platform::fs::IsDirectory(directory)) {
    m_prompts.ShowMessage(this, tool_text::DirectoryNotFound());
    return;
  }
  const std::vector<std::string> patterns = SplitLines(PathFromDisplay(m_patterns->toPlainText()));
  if (!m_prompts.AskConfirm(this, tool_text::ConfirmRun())) return;

  m_running = true;
  // Cleared for each run, so a stop requested during an earlier run does not end this one at once.
  m_stopRequested = false;
  // Run, the defaults button and Browse stay disabled during the build, because events keep being
  // processed.
  m_run->setEnabled(false);
  m_addDefaults->setEnabled(false);
  m_browse->setEnabled(false);
  std::string written;
  const ReferenceHtmlResult result = BuildReferenceHtml(directory, patterns, m_prune->isChecked(),
                                                        written, [this](std::string_view) {
                                                          // Keeps the window painted and Cancel clickable
                                                          // while the search runs.
                                                          QCoreApplication::processEvents();
                                                          return !m_stopRequested;
                                                        });
  // Reset whatever the outcome, so the dialog can close or run again afterwards.
  m_running = false;
  m_run->setEnabled(true);
  m_addDefaults->setEnabled(true);
  m_browse->setEnabled(true);

  switch (result) {
    case ReferenceHtmlResult::kWritten:
      // Kept only after a successful write; every other outcome leaves m_lastOutput as it was.
      m_lastOutput = written;
      m_prompts.ShowMessage(this, tool_text::Finished());
      break;
    case ReferenceHtmlResult::kDirectoryMissing:
      m_prompts.ShowMessage(this, tool_text::DirectoryNotFound());
      break;
    case ReferenceHtmlResult::kWriteFailed:
      m_prompts.ShowMessage(this, tool_text::CannotWrite());
      break;
    case ReferenceHtmlResult::kCancelled:
      break;
  }
}

void ReferenceHtmlDialog::reject() {
  // During a run, Cancel and the window's close button stop the search;
  // the dialog stays until the run has unwound.
  if (m_running) {
    // The progress callback sees this flag at its next call and returns false.
    m_stopRequested = true;
    return;
  }
  QDialog::reject();
}
