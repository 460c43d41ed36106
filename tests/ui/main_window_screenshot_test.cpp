// Pictures of the main window with Japanese text on its pages, written to
// $DAVERIV_SCREENSHOT_DIR for review, and checked not to be blank.
#include <QImage>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include "main_window_test_support.h"
#include "ui/caption_progress.h"
#include "ui/progress_page.h"
#include "ui/result_pages.h"
#include "ui/site_tree_page.h"
#include "ui/url_edit.h"
#include "ui/url_page.h"

namespace {

// Samples every second pixel in both directions, a quarter of the image, and counts the distinct
// colours. An empty or single-colour grab gives one or a few, so the threshold of 20 in pages()
// tells a drawn window from a blank one. For a 620x420 grab that is 310x210 samples.
int DistinctColours(const QImage& image) {
  QSet<QRgb> colours;
  for (int y = 0; y < image.height(); y += 2) {
    for (int x = 0; x < image.width(); x += 2) colours.insert(image.pixel(x, y));
  }
  return colours.size();
}

}  // namespace

class MainWindowScreenshotTest : public QObject {
  Q_OBJECT

 private slots:
  void pages_data();
  void pages();
};

// Each row pairs the tab index passed to SelectPage with the file name stem given to
// SaveWindowPicture.
void MainWindowScreenshotTest::pages_data() {
  QTest::addColumn<int>("page");
  QTest::addColumn<QString>("name");
  QTest::newRow("URL page") << 0 << "main_window_url";
  QTest::newRow("progress page") << 1 << "main_window_progress";
  QTest::newRow("site structure") << 2 << "main_window_site_tree";
  QTest::newRow("errors") << 3 << "main_window_errors";
}

void MainWindowScreenshotTest::pages() {
  QFETCH(int, page);
  QFETCH(QString, name);
  WindowRig rig;
  MainWindow& window = rig.Make();
  window.resize(620, 420);
  window.urlPage()->editor()->SetText(
      Sjis("http://www.example.jp/日本語のページ/\r\nhttp://www.example.com/"));
  window.SetStatusText(STATUS_DOWNLOADING);
  window.ShowCounters(6, 4, 1, 40);
  CProgressPage* progress = window.progressPage();
  progress->SetField(ProgressField::Url, "http://www.example.jp/日本語のページ/index.html");
  progress->SetField(ProgressField::Bytes, "2048/8192 Bytes");
  progress->SetField(ProgressField::Title, "ようこそ　日本語のサイトへ");
  progress->SetField(ProgressField::UserAgent, "Mozilla/4.7 [ja] (Win98; I)");
  progress->SetField(ProgressField::SavePath, "save/www.example.jp/日本語のページ/index.html");
  window.siteTreePage()->AddToSiteTree(Sjis("/www.example.jp/日本語のページ/index.html"), 8192);
  window.siteTreePage()->AddToSiteTree(Sjis("/www.example.jp/日本語のページ/画像.png"), 512);
  window.errorPage()->AddLine(Sjis("取得サイズ下限以下 : http://www.example.jp/小さい.gif"), false);
  window.show();
  window.SelectPage(page);
  // Selects the item two levels below the first top-level entry, which relies on the two paths
  // added above having built at least that depth.
  if (page == 2) {
    QTreeWidget* tree = window.siteTreePage()->tree();
    tree->setCurrentItem(tree->topLevelItem(0)->child(0)->child(0));
  }
  // The short wait lets pending layout and paint events run before the grab.
  QTest::qWait(20);
  const QImage image = window.grab().toImage();
  QVERIFY(DistinctColours(image) > 20);
  const QString file = SaveWindowPicture(window, name);
  // An empty file name is accepted only when no picture directory is set; with one set, the
  // picture must have been written.
  if (!qEnvironmentVariable("DAVERIV_SCREENSHOT_DIR").isEmpty()) QVERIFY(!file.isEmpty());
}

QTEST_MAIN(MainWindowScreenshotTest)
#include "main_window_screenshot_test.moc"
