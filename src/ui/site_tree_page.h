// CSiteTreePage, tab 2: the files saved by the crawl as a tree of
// directories ("http", then one folder per server, then the server's
// directories) with the selected directory's files listed on the right.
//
// Each tree item carries the index of its directory record: the
// concatenation, for every file saved there, of name "/" size "/". The list
// shows the selected item's record. Files and folders open with the
// desktop's default program through the FileOpener.
//
// The save directory is a GUI-side copy (the window keeps it current), so
// the page never reads a string the crawl worker may be writing. GUI thread
// only.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;
class QMenu;
class FileOpener;

class CSiteTreePage : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kOpenCommand = 32849;

  explicit CSiteTreePage(FileOpener& opener, QWidget* parent = nullptr);

  // Everything removed; a fresh root "http" with an empty record 0.
  void ResetSiteTree();
  // A saved file: its path below the save directory ("/" separators, code
  // page 932) and its size in bytes.
  void AddToSiteTree(const std::string& path, int size);
  void SetSaveDir(const std::string& saveDir) { m_saveDir = saveDir; }
  const std::string& saveDir() const { return m_saveDir; }

  // The selected item's folder: the save directory, the item's path below
  // the root, and a final "/"; empty without a selection or save directory.
  std::string SelectedDirectoryPath() const;
  // The selected list row's file in that folder; empty when either is
  // missing.
  std::string SelectedFilePath() const;

  QTreeWidget* tree() const { return m_tree; }
  QTreeWidget* fileList() const { return m_list; }
  const std::vector<std::string>& records() const { return m_records; }
  // The raw (code page 932) text of a tree item or list row.
  static std::string RawText(const QTreeWidgetItem* item);

 public slots:
  // "開く" for the list (a double-click too): the selected file, if it
  // exists.
  void OpenSelectedFile();
  // "開く" for the tree: the selected item's folder, if it is a directory.
  void OpenSelectedDirectory();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QTreeWidgetItem* NewFolder(const std::string& name);
  QTreeWidgetItem* ChildNamed(QTreeWidgetItem* parent, const std::string& name) const;
  void ShowRecordOf(QTreeWidgetItem* item);
  void ShowPopup(const QPoint& globalPos, bool fromTree);

  FileOpener& m_opener;
  QTreeWidget* m_tree;
  QTreeWidget* m_list;
  std::vector<std::string> m_records;
  std::string m_saveDir;
};
