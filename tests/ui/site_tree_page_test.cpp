// CSiteTreePage: the directory tree and its records, the file list, and
// opening files and folders through the desktop.
#include "ui/site_tree_page.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>
#include <fstream>

#include "main_window_test_support.h"

namespace {

using Additions = QList<QPair<QString, int>>;

// "http/S/dir" style path of every item, depth first.
void Collect(QTreeWidgetItem* item, const QString& prefix, QStringList& out) {
  // The root item has an empty prefix and stands alone. Each child appends '/' and its own text,
  // so a root 'http' with a child 'S' gives 'http' and then 'http/S'.
  const QString path = prefix.isEmpty() ? item->text(0) : prefix + "/" + item->text(0);
  out << path;
  for (int i = 0; i < item->childCount(); ++i) Collect(item->child(i), path, out);
}

QStringList AllItems(CSiteTreePage& page) {
  QStringList out;
  // Only the first top-level item is walked, since the tree is expected to hold the single 'http'
  // root.
  Collect(page.tree()->topLevelItem(0), QString(), out);
  return out;
}

QTreeWidgetItem* Find(CSiteTreePage& page, const QString& path) {
  QTreeWidgetItem* item = page.tree()->topLevelItem(0);
  const QStringList parts = path.split('/');
  // The first segment names the root and is skipped. Each further segment picks the matching child
  // (the last one if names repeat), and a segment with no match yields null. For example,
  // 'http/S/dir' goes from the root to S, then to dir.
  for (int p = 1; p < parts.size() && item; ++p) {
    QTreeWidgetItem* next = nullptr;
    for (int i = 0; i < item->childCount(); ++i) {
      if (item->child(i)->text(0) == parts[p]) next = item->child(i);
    }
    item = next;
  }
  return item;
}

QStringList ListRows(CSiteTreePage& page) {
  QStringList rows;
  for (int i = 0; i < page.fileList()->topLevelItemCount(); ++i) {
    // Each row is the name column and the size column joined by a space, for example 'x.html 120'.
    rows << page.fileList()->topLevelItem(i)->text(0) + " " +
                page.fileList()->topLevelItem(i)->text(1);
  }
  return rows;
}

}  // namespace

class SiteTreePageTest : public QObject {
  Q_OBJECT

 private slots:
  void additions_data();
  void additions();
  void resetLeavesRoot();
  void directoryPath_data();
  void directoryPath();
  void openingGoesToTheDesktop();
  void popupMenus();
};

// Each row adds (path, size) pairs, then gives every tree path depth first, the item to select,
// and the file list that selection must show. Only files directly in the selected folder are
// listed, so in the first row y.html under sub is not listed.
void SiteTreePageTest::additions_data() {
  QTest::addColumn<Additions>("added");
  QTest::addColumn<QStringList>("items");
  QTest::addColumn<QString>("selected");
  QTest::addColumn<QStringList>("rows");
  QTest::newRow("nested directories")
      << Additions{{"/S/dir/x.html", 120}, {"/S/dir/sub/y.html", 7}}
      << QStringList{"http", "http/S", "http/S/dir", "http/S/dir/sub"} << "http/S/dir"
      << QStringList{"x.html 120"};
  // A repeated file keeps its first size, 1, not 2.
  QTest::newRow("the same file twice is listed once")
      << Additions{{"/S/a.html", 1}, {"/S/a.html", 2}} << QStringList{"http", "http/S"} << "http/S"
      << QStringList{"a.html 1"};
  QTest::newRow("a name inside a longer listed name counts as listed")
      << Additions{{"/S/xa.html", 5}, {"/S/a.html", 6}} << QStringList{"http", "http/S"} << "http/S"
      << QStringList{"xa.html 5"};
  QTest::newRow("children sorted, ASCII case folded")
      << Additions{{"/S/b/1.html", 1}, {"/S/A/1.html", 1}, {"/S/c/1.html", 1}}
      << QStringList{"http", "http/S", "http/S/A", "http/S/b", "http/S/c"} << "http/S"
      << QStringList{};
  QTest::newRow("list sorted by name")
      << Additions{{"/S/z.html", 1}, {"/S/B.html", 2}, {"/S/a.html", 3}}
      << QStringList{"http", "http/S"} << "http/S"
      << QStringList{"a.html 3", "B.html 2", "z.html 1"};
  QTest::newRow("http:// is removed from the path")
      << Additions{{"http://S/p.html", 9}} << QStringList{"http", "http/S"} << "http/S"
      << QStringList{"p.html 9"};
  QTest::newRow("Japanese names") << Additions{{"/S/日本/ファイル.html", 3}}
                                  << QStringList{"http", "http/S", "http/S/日本"} << "http/S/日本"
                                  << QStringList{"ファイル.html 3"};
}

void SiteTreePageTest::additions() {
  QFETCH(Additions, added);
  QFETCH(QStringList, items);
  QFETCH(QString, selected);
  QFETCH(QStringList, rows);
  FakeFileOpener opener;
  CSiteTreePage page(opener);
  // Each path passes through Sjis before AddToSiteTree, so the Japanese row covers those names
  // reaching the item texts.
  for (const auto& [path, size] : added) page.AddToSiteTree(Sjis(path.toUtf8().constData()), size);
  QCOMPARE(AllItems(page), items);
  QVERIFY(page.tree()->topLevelItem(0)->isExpanded());
  QTreeWidgetItem* item = Find(page, selected);
  QVERIFY(item);
  // Making the item current is what fills the file list that ListRows then reads.
  page.tree()->setCurrentItem(item);
  QCOMPARE(ListRows(page), rows);
}

void SiteTreePageTest::resetLeavesRoot() {
  FakeFileOpener opener;
  CSiteTreePage page(opener);
  page.AddToSiteTree("/S/a.html", 1);
  page.ResetSiteTree();
  QCOMPARE(AllItems(page), QStringList{"http"});
  // After a reset, exactly one record remains and the file list is empty.
  QCOMPARE(page.records().size(), size_t(1));
  QCOMPARE(page.fileList()->topLevelItemCount(), 0);
}

// The expected folder is the save directory, one slash, the tree path with 'http' removed, and a
// trailing slash: '/save' with 'http/S/dir' gives '/save/S/dir/'. Only the root keeps 'http' as a
// folder name, and an empty save directory gives an empty path.
void SiteTreePageTest::directoryPath_data() {
  QTest::addColumn<QString>("saveDir");
  QTest::addColumn<QString>("selected");
  QTest::addColumn<QString>("expected");
  QTest::newRow("a directory") << "/save"
                               << "http/S/dir"
                               << "/save/S/dir/";
  QTest::newRow("save dir ending in /") << "/save/"
                                        << "http/S"
                                        << "/save/S/";
  QTest::newRow("the root is the folder http") << "/save"
                                               << "http"
                                               << "/save/http/";
  QTest::newRow("no save directory yet") << ""
                                         << "http/S"
                                         << "";
}

void SiteTreePageTest::directoryPath() {
  QFETCH(QString, saveDir);
  QFETCH(QString, selected);
  QFETCH(QString, expected);
  FakeFileOpener opener;
  CSiteTreePage page(opener);
  page.SetSaveDir(saveDir.toStdString());
  page.AddToSiteTree("/S/dir/x.html", 1);
  page.tree()->setCurrentItem(Find(page, selected));
  QCOMPARE(QString::fromStdString(page.SelectedDirectoryPath()), expected);
}

void SiteTreePageTest::openingGoesToTheDesktop() {
  // A real temporary folder holds S/dir/x.html, while gone.html exists only in the tree. The
  // FakeFileOpener records paths instead of opening them.
  TempDir save;
  QDir().mkpath(QString::fromStdString(save.path() + "/S/dir"));
  std::ofstream(save.path() + "/S/dir/x.html") << "x";
  FakeFileOpener opener;
  CSiteTreePage page(opener);
  page.SetSaveDir(save.path());
  page.AddToSiteTree("/S/dir/x.html", 1);
  page.AddToSiteTree("/S/dir/gone.html", 1);

  page.tree()->setCurrentItem(Find(page, "http"));
  page.OpenSelectedDirectory();  // no folder "http" in the save directory
  QVERIFY(opener.opened.empty());

  // An existing folder is handed over with a trailing slash.
  page.tree()->setCurrentItem(Find(page, "http/S/dir"));
  page.OpenSelectedDirectory();
  QCOMPARE(opener.opened, std::vector<std::string>{save.path() + "/S/dir/"});

  page.OpenSelectedFile();  // no row selected
  QCOMPARE(opener.opened.size(), size_t(1));
  // Both rows are tried, but only x.html exists on disk, so exactly one more path is recorded.
  for (int i = 0; i < page.fileList()->topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = page.fileList()->topLevelItem(i);
    page.fileList()->setCurrentItem(row);
    page.OpenSelectedFile();  // the missing file is not opened
  }
  QCOMPARE(opener.opened.size(), size_t(2));
  QCOMPARE(opener.opened[1], save.path() + "/S/dir/x.html");
}

void SiteTreePageTest::popupMenus() {
  TempDir save;
  QDir().mkpath(QString::fromStdString(save.path() + "/S"));
  FakeFileOpener opener;
  CSiteTreePage page(opener);
  // The page is shown and exposed so mouse presses reach the viewports and a popup menu can become
  // active.
  page.resize(500, 300);
  page.show();
  QVERIFY(QTest::qWaitForWindowExposed(&page));
  page.SetSaveDir(save.path());
  page.AddToSiteTree("/S/a.html", 1);

  // A right click on the list without a selected row shows nothing.
  QTest::mousePress(page.fileList()->viewport(), Qt::RightButton, {}, QPoint(20, 20));
  QVERIFY(!QApplication::activePopupWidget());

  // A right click on a tree item selects it and offers "開く", which opens
  // its folder.
  QTreeWidgetItem* server = Find(page, "http/S");
  // The press lands in the middle of the item's rectangle, in viewport coordinates.
  const QPoint at = page.tree()->visualItemRect(server).center();
  QTest::mousePress(page.tree()->viewport(), Qt::RightButton, {}, at);
  QCOMPARE(page.tree()->currentItem(), server);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  QVERIFY(menu);
  QCOMPARE(menu->actions().size(), 1);
  QCOMPARE(menu->actions()[0]->text(), QString("開く"));
  // The action carries kOpenCommand as its data, and triggering it opens the save folder of
  // 'http/S'.
  QCOMPARE(menu->actions()[0]->data().toInt(), CSiteTreePage::kOpenCommand);
  menu->actions()[0]->trigger();
  // The popup is closed by hand so it does not stay open after the test.
  menu->close();
  QCOMPARE(opener.opened, std::vector<std::string>{save.path() + "/S/"});
}

QTEST_MAIN(SiteTreePageTest)
#include "site_tree_page_test.moc"
