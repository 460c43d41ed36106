/*
 * Builds a grid with the file field and the browse and run buttons on the top row, and below them
 * a read-only, non-wrapping link list that takes the spare space. Browse fills the field from the
 * prompts' file chooser; Run lists the file's links through the link-list tool and shows them one
 * per line.
 */
#include "ui/link_viewer_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <vector>

#include "tools/link_list.h"
#include "ui/tool_prompts.h"
#include "ui/url_edit.h"

LinkViewerDialog::LinkViewerDialog(ToolPrompts& prompts, const std::string& programDir,
                                   QWidget* parent)
    : QDialog(parent), m_prompts(prompts), m_programDir(programDir) {
  setWindowTitle(QStringLiteral("選択されたHTMLファイルのリンクを表示"));
  setSizeGripEnabled(true);
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);

  m_path = new QLineEdit(this);
  m_browse = new QPushButton(QStringLiteral("参照"), this);
  m_run = new QPushButton(QStringLiteral("実行"), this);
  m_run->setDefault(true);
  m_links = new CUrlEdit(this);
  m_links->setReadOnly(true);
  m_links->setLineWrapMode(CUrlEdit::NoWrap);

  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("対象HTML"), this), 0, 0);
  layout->addWidget(m_path, 0, 1);
  layout->addWidget(m_browse, 0, 2);
  layout->addWidget(m_run, 0, 3);
  layout->addWidget(m_links, 1, 0, 1, 4);
  // Column 1 and row 1 take all the extra space, so the path field widens and the link list grows
  // with the window.
  layout->setColumnStretch(1, 1);
  layout->setRowStretch(1, 1);
  resize(560, 380);

  connect(m_browse, &QPushButton::clicked, this, &LinkViewerDialog::Browse);
  connect(m_run, &QPushButton::clicked, this, &LinkViewerDialog::Run);
}

void LinkViewerDialog::Browse() {
  const QString chosen = m_prompts.ChooseHtmlFile(this, m_path->text());
  // A cancelled chooser returns an empty string and leaves the field as it was.
  if (!chosen.isEmpty()) m_path->setText(chosen);
}

void LinkViewerDialog::Run() {
  std::vector<std::string> urls;
  // Any result other than kListed shows the invalid-file-name message and leaves the earlier list
  // in the view.
  if (ListFileLinks(PathFromDisplay(m_path->text()), m_programDir, urls) !=
      LinkListResult::kListed) {
    m_prompts.ShowMessage(this, tool_text::InvalidFileName());
    return;
  }
  m_links->SetText(FormatLinkList(urls));
}
