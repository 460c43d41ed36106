/*
 * Shows the downloaded site as a folder tree beside a file list. AddToSiteTree turns each URL into
 * a chain of folder items under one root and appends the file's name and size to the last folder's
 * record string in m_records; each item stores its raw name bytes and its index into m_records.
 * Selecting a folder parses its record into sorted list rows. The open actions join the selected
 * folder chain and file name under m_saveDir and hand the path to the FileOpener.
 */
#include "ui/site_tree_page.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QSplitter>
#include <QStyle>
#include <QTreeWidget>
#include <algorithm>

#include "base/text_helpers.h"
#include "platform/fs.h"
#include "ui/desktop_effects.h"
#include "ui/qt_text.h"

namespace {

// Item data slots: the unconverted name bytes, and for folder items the index into m_records.
constexpr int kRawRole = Qt::UserRole;
constexpr int kRecordRole = Qt::UserRole + 1;

// Siblings and list rows are kept in ascending order of their bytes with
// ASCII letters folded, the order the rest of the program sorts in.
bool FoldedLess(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(FoldAscii(a[i]));
    const auto y = static_cast<unsigned char>(FoldAscii(b[i]));
    if (x != y) return x < y;
  }
  // On a common prefix the shorter string comes first: "ab" before "abc".
  return a.size() < b.size();
}

QIcon FolderIcon(const QStyle* style) {
  QIcon icon;
  icon.addPixmap(style->standardIcon(QStyle::SP_DirClosedIcon).pixmap(16), QIcon::Normal);
  icon.addPixmap(style->standardIcon(QStyle::SP_DirOpenIcon).pixmap(16), QIcon::Selected);
  return icon;
}

std::string JoinDirectory(const std::string& dir, const std::string& below) {
  // No save folder gives an empty path, which the open actions treat as nothing to open.
  if (dir.empty()) return std::string();
  std::string path = dir;
  if (path.back() != '/') path += '/';
  path += below;
  return path;
}

}  // namespace

CSiteTreePage::CSiteTreePage(FileOpener& opener, QWidget* parent)
    : QWidget(parent),
      m_opener(opener),
      m_tree(new QTreeWidget(this)),
      m_list(new QTreeWidget(this)) {
  m_tree->setHeaderHidden(true);
  m_tree->setColumnCount(1);
  // Deep or long folder names scroll sideways instead of being cut off.
  m_tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  m_tree->header()->setStretchLastSection(false);
  m_tree->setRootIsDecorated(true);
  m_tree->setSelectionMode(QAbstractItemView::SingleSelection);

  m_list->setColumnCount(2);
  m_list->setHeaderLabels({QStringLiteral("ファイル名"), QStringLiteral("サイズ(Byte)")});
  m_list->setRootIsDecorated(false);
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  m_list->setColumnWidth(0, 144);
  m_list->setColumnWidth(1, 80);
  m_list->header()->setStretchLastSection(false);

  // The tree keeps its width when the window grows; the list takes the rest.
  auto* layout = new QHBoxLayout(this);
  m_tree->setFixedWidth(170);
  layout->addWidget(m_tree);
  layout->addWidget(m_list, 1);

  m_tree->viewport()->installEventFilter(this);
  m_list->viewport()->installEventFilter(this);
  connect(m_tree, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* current) { ShowRecordOf(current); });
  connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { OpenSelectedFile(); });

  ResetSiteTree();
}

// Paths and comparisons use these raw bytes, not the converted display text; a null item gives an
// empty string.
std::string CSiteTreePage::RawText(const QTreeWidgetItem* item) {
  if (!item) return std::string();
  return item->data(0, kRawRole).toByteArray().toStdString();
}

QTreeWidgetItem* CSiteTreePage::NewFolder(const std::string& name) {
  auto* item = new QTreeWidgetItem;
  item->setText(0, FromCp932(name));
  item->setData(0, kRawRole, QByteArray::fromStdString(name));
  // The index is the record count before emplace_back, so it names the empty record added next.
  item->setData(0, kRecordRole, static_cast<int>(m_records.size()));
  item->setIcon(0, FolderIcon(style()));
  m_records.emplace_back();
  return item;
}

void CSiteTreePage::ResetSiteTree() {
  m_list->clear();
  // Records are cleared before the root is made, so the "http" root gets index 0.
  m_tree->clear();
  m_records.clear();
  m_tree->addTopLevelItem(NewFolder("http"));
}

QTreeWidgetItem* CSiteTreePage::ChildNamed(QTreeWidgetItem* parent, const std::string& name) const {
  for (int i = 0; i < parent->childCount(); ++i) {
    if (RawText(parent->child(i)) == name) return parent->child(i);
  }
  return nullptr;
}

void CSiteTreePage::AddToSiteTree(const std::string& rawPath, int size) {
  // http and https pages of one server share its folder, as on disk.
  std::string path = ReplaceAllExact(ReplaceAllExact(rawPath, "https://", ""), "http://", "");
  QTreeWidgetItem* current = m_tree->topLevelItem(0);
  if (!current) return;
  while (path.size() >= 2) {
    if (path[0] == '/') path.erase(0, 1);
    std::string segment;
    const size_t slash = path.find('/');
    if (path.size() > 1 && slash != std::string::npos) {
      segment = path.substr(0, slash);
      path.erase(0, slash);  // the "/" stays
    }
    if (segment.empty()) {
      const int index = current->data(0, kRecordRole).toInt();
      if (index < 0 || index >= static_cast<int>(m_records.size())) break;
      const std::string name = path + "/";
      std::string& record = m_records[index];
      // A record that already contains the name followed by "/" is left as is, so a repeated file
      // adds no second row.
      if (record.find(name) == std::string::npos) {
        record += name + std::to_string(size) + "/";
        if (m_tree->currentItem() == current) ShowRecordOf(current);
      }
      break;
    }
    QTreeWidgetItem* child = ChildNamed(current, segment);
    if (!child) {
      child = NewFolder(segment);
      int at = 0;
      while (at < current->childCount() && !FoldedLess(segment, RawText(current->child(at)))) ++at;
      current->insertChild(at, child);
    }
    current = child;
  }
  m_tree->topLevelItem(0)->setExpanded(true);
}

void CSiteTreePage::ShowRecordOf(QTreeWidgetItem* item) {
  m_list->clear();
  if (!item) return;
  const int index = item->data(0, kRecordRole).toInt();
  if (index < 0 || index >= static_cast<int>(m_records.size())) return;
  const std::string& record = m_records[index];
  std::vector<std::pair<std::string, std::string>> rows;
  size_t at = 0;
  while (true) {
    const size_t nameEnd = record.find('/', at);
    // Parsing stops at the first pair with an empty name, an empty size or a missing slash; pairs
    // before it are still shown.
    if (nameEnd == std::string::npos || nameEnd == at) break;
    const size_t sizeEnd = record.find('/', nameEnd + 1);
    if (sizeEnd == std::string::npos || sizeEnd == nameEnd + 1) break;
    rows.emplace_back(record.substr(at, nameEnd - at),
                      record.substr(nameEnd + 1, sizeEnd - nameEnd - 1));
    at = sizeEnd + 1;
  }
  // Stable, so names equal after folding keep the order they were recorded in.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return FoldedLess(a.first, b.first); });
  for (const auto& [name, sizeText] : rows) {
    auto* row = new QTreeWidgetItem(m_list);
    row->setText(0, FromCp932(name));
    row->setData(0, kRawRole, QByteArray::fromStdString(name));
    row->setText(1, QString::fromLatin1(sizeText.c_str()));
    row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
  }
}

std::string CSiteTreePage::SelectedDirectoryPath() const {
  const QTreeWidgetItem* item = m_tree->currentItem();
  if (!item) return std::string();
  std::string below = RawText(item);
  // The loop stops below the top-level item, so the "http" root is left out: folder "a" under
  // "host" gives the save folder plus "host/a/", while selecting the root itself gives "http/".
  for (const QTreeWidgetItem* parent = item->parent(); parent && parent->parent();
       parent = parent->parent()) {
    below = RawText(parent) + "/" + below;
  }
  if (below.empty()) return std::string();
  return JoinDirectory(m_saveDir, below + "/");
}

std::string CSiteTreePage::SelectedFilePath() const {
  const std::string dir = SelectedDirectoryPath();
  const std::string name = RawText(m_list->currentItem());
  // A current row that is not selected counts as no file.
  if (dir.empty() || name.empty() || !m_list->currentItem()->isSelected()) return std::string();
  return dir + name;
}

void CSiteTreePage::OpenSelectedFile() {
  const std::string path = SelectedFilePath();
  if (!path.empty() && platform::fs::Exists(path)) m_opener.Open(path);
}

void CSiteTreePage::OpenSelectedDirectory() {
  const std::string path = SelectedDirectoryPath();
  if (!path.empty() && platform::fs::IsDirectory(path)) m_opener.Open(path);
}

void CSiteTreePage::ShowPopup(const QPoint& globalPos, bool fromTree) {
  auto* menu = new QMenu(this);
  // fromTree is captured by value and picks folder or file; which folder or file is read from the
  // selection when the action fires.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  QAction* open = menu->addAction(QStringLiteral("開く"));
  open->setData(kOpenCommand);
  connect(open, &QAction::triggered, this, [this, fromTree] {
    if (fromTree) {
      OpenSelectedDirectory();
    } else {
      OpenSelectedFile();
    }
  });
  menu->popup(globalPos);
}

bool CSiteTreePage::eventFilter(QObject* watched, QEvent* event) {
  // Only right-button presses are handled here; every other event goes on to the base filter.
  if (event->type() != QEvent::MouseButtonPress) return QWidget::eventFilter(watched, event);
  auto* mouse = static_cast<QMouseEvent*>(event);
  if (mouse->button() != Qt::RightButton) return QWidget::eventFilter(watched, event);
  const QPoint at = mouse->position().toPoint();
  if (watched == m_tree->viewport()) {
    // Only a click on an item's label or icon selects it and opens the menu.
    QTreeWidgetItem* item = m_tree->itemAt(at);
    // Right presses on the tree are always consumed, so a press beside a label neither selects nor
    // opens a menu.
    if (!item || !m_tree->visualItemRect(item).contains(at)) return true;
    m_tree->setCurrentItem(item);
    ShowPopup(mouse->globalPosition().toPoint(), true);
    return true;
  }
  if (watched == m_list->viewport()) {
    // A right press never changes the list selection; the menu appears only for a row that is
    // already current and selected.
    if (m_list->currentItem() && m_list->currentItem()->isSelected()) {
      ShowPopup(mouse->globalPosition().toPoint(), false);
    }
    return true;
  }
  return QWidget::eventFilter(watched, event);
}
