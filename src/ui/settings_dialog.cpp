/*
 * Lays out the settings dialog: a tree whose item data holds a page number, a stack holding the
 * seven pages in number order, and a button row. Selecting a tree item switches the stack to that
 * item's number, so tree order and stack order are independent. OK runs every page's Apply before
 * accepting. Every close goes through done, which first stops the end-of-crawl page's sound
 * preview. The reset path rewrites the shared copy and then refills every page from it.
 */
#include "ui/settings_dialog.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "base/settings_text.h"
#include "settings/defaults_texts.h"
#include "ui/user_prompts.h"

namespace {

// Pairs a stack index with the label shown in the tree for it; the root item is given page 0
// separately.
struct PageEntry {
  int number;
  const char16_t* label;
};

// The tree's children, by page number; they are shown sorted by label.
constexpr PageEntry kChildPages[] = {{1, u"環境変数"}, {2, u"HTTP"}, {3, u"終了時処理"},
                                     {4, u"タイマー"}, {5, u"保存"}, {6, u"ダウンロード"}};

bool AskResetConfirm(QWidget* parent, const QString& question) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("確認"), question,
                  QMessageBox::Ok | QMessageBox::Cancel, parent);
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  return box.exec() == QMessageBox::Ok;
}

}  // namespace

SettingsDialog::SettingsDialog(Settings& copy, QWidget* parent) : QDialog(parent), m_copy(copy) {
  setWindowTitle(QStringLiteral("取得設定"));

  m_tree = new QTreeWidget(this);
  m_tree->setObjectName(QStringLiteral("pageTree"));
  m_tree->setHeaderHidden(true);
  m_tree->setFixedWidth(128);
  auto* root = new QTreeWidgetItem(m_tree, QStringList(QStringLiteral("設定")));
  root->setData(0, Qt::UserRole, 0);
  // Sorting works on a copy because the constexpr table cannot be reordered. QString's operator<
  // compares UTF-16 code units, so the order is by code point, not by locale.
  std::vector<PageEntry> children(std::begin(kChildPages), std::end(kChildPages));
  std::sort(children.begin(), children.end(), [](const PageEntry& a, const PageEntry& b) {
    return QString::fromUtf16(a.label) < QString::fromUtf16(b.label);
  });
  for (const PageEntry& entry : children) {
    auto* item = new QTreeWidgetItem(root, QStringList(QString::fromUtf16(entry.label)));
    item->setData(0, Qt::UserRole, entry.number);
  }

  m_stack = new QStackedWidget(this);
  m_stack->setObjectName(QStringLiteral("pages"));
  // The array order must match the page numbers: tree items carry these indices, and the casts
  // below take index 0 as GeneralPage and index 3 as FinishPage.
  m_pages = {new GeneralPage(m_copy, m_stack), new AgentPage(m_copy, m_stack),
             new HttpPage(m_copy, m_stack),    new FinishPage(m_copy, m_stack),
             new TimerPage(m_copy, m_stack),   new LogPage(m_copy, m_stack),
             new DownloadPage(m_copy, m_stack)};
  for (int i = 0; i < kPageCount; ++i) {
    m_pages[i]->setObjectName(QStringLiteral("page%1").arg(i));
    m_stack->addWidget(m_pages[i]);
  }

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("ok"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
  cancel->setObjectName(QStringLiteral("cancel"));
  auto* reset = new QPushButton(QStringLiteral("設定初期化"), this);
  reset->setObjectName(QStringLiteral("reset"));
  // Neither reset nor cancel becomes the default when focused, so Return goes to OK.
  reset->setAutoDefault(false);
  cancel->setAutoDefault(false);

  auto* body = new QHBoxLayout;
  body->addWidget(m_tree);
  body->addWidget(m_stack, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(reset);
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body, 1);
  layout->addLayout(buttons);

  connect(ok, &QPushButton::clicked, this, &SettingsDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &SettingsDialog::reject);
  connect(reset, &QPushButton::clicked, this, [this] { AskAndReset(); });
  // This also runs when ShowPage sets the current item; a null item is ignored.
  connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (item) m_stack->setCurrentIndex(item->data(0, Qt::UserRole).toInt());
  });

  m_tree->expandAll();
  m_tree->setCurrentItem(root);
  m_stack->setCurrentIndex(0);
}

void SettingsDialog::SetFolderChooser(FolderChooser chooser) {
  // The cast relies on page 0 being the GeneralPage created in the constructor.
  static_cast<GeneralPage*>(m_pages[0])->SetFolderChooser(std::move(chooser));
}

void SettingsDialog::SetSoundPlayer(SoundPlayer* player) {
  static_cast<FinishPage*>(m_pages[3])->SetSoundPlayer(player);
}

void SettingsDialog::ShowPage(int pageNumber) {
  // After the range check, the loop finds the tree item holding that number, and the stack change
  // then comes from the currentItemChanged handler.
  if (pageNumber < 0 || pageNumber >= kPageCount) return;
  for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
    if ((*it)->data(0, Qt::UserRole).toInt() == pageNumber) {
      m_tree->setCurrentItem(*it);
      return;
    }
  }
}

int SettingsDialog::CurrentPage() const { return m_stack->currentIndex(); }

void SettingsDialog::ResetToDefaults() {
  m_copy.ResetCrawlOptions();
  // After ResetCrawlOptions, the two user-agent fields are overwritten from the built-in profile
  // defaults text.
  const SettingsText defaults{std::string(ProfileDefaultsText())};
  defaults.GetList("l_UserAgentList", m_copy.l_UserAgentList);
  defaults.GetString("s_UserAgent", m_copy.s_UserAgent, SettingsText::Form::Scalar);
  // Fill runs after the copy is reset so that every control shows the new values; DownloadPage's
  // Fill also clamps the waits in the copy.
  for (SettingsPage* page : m_pages) page->Fill();
}

void SettingsDialog::AskAndReset() {
  const QString question = QStringLiteral("設定を初期化しますか？");
  const bool ok =
      m_prompts ? m_prompts->AskConfirm(this, question) : AskResetConfirm(this, question);
  if (ok) ResetToDefaults();
}

void SettingsDialog::accept() {
  // Apply runs for every page, including pages never shown, so each page's controls must still
  // hold the values Fill gave them.
  for (SettingsPage* page : m_pages) page->Apply();
  QDialog::accept();
}

void SettingsDialog::done(int result) {
  // accept, reject and closing the window all end here, so the preview stops on every path before
  // the dialog closes.
  static_cast<FinishPage*>(m_pages[3])->StopPreview();
  QDialog::done(result);
}
