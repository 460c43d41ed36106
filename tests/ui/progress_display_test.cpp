// The progress display: CCaptionProgress (range rules and two-coloured
// painting), the status bar's percentage, and the progress page's fields.
#include <QImage>
#include <QLabel>
#include <QTest>

#include "ui/caption_progress.h"
#include "ui/progress_page.h"

namespace {

// A parent whose palette makes every colour of the bar distinct.
QPalette Distinct() {
  // Each palette role the bar paints from gets a different colour, so exact pixel comparisons can
  // tell the roles apart; it is set on the parent, and the bar takes it from there.
  QPalette palette;
  palette.setColor(QPalette::Highlight, QColor(200, 0, 0));
  palette.setColor(QPalette::Button, QColor(0, 200, 0));
  palette.setColor(QPalette::ButtonText, QColor(0, 0, 200));
  palette.setColor(QPalette::Window, QColor(250, 250, 0));
  return palette;
}

// Scans every pixel of area, with bottom and right inclusive, for an exact colour match; returns
// at the first hit and false for an empty area.
bool HasColour(const QImage& image, const QRect& area, QColor colour) {
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (image.pixelColor(x, y) == colour) return true;
    }
  }
  return false;
}

}  // namespace

class ProgressDisplayTest : public QObject {
  Q_OBJECT

 private slots:
  void progressRange_data();
  void progressRange();
  void paintsTwoParts();
  void captionContrastsWithBoth();
  void paintsNothingWithoutRange();
  void percentLabel();
  void pageResetValues_data();
  void pageResetValues();
  void pageFields_data();
  void pageFields();
};

// total and done go to SetProgress; upper and pos are the resulting range end and position, with
// lower always 0. Nothing done, done beyond total, and negative values all give the range 0..1 at
// position 0.
void ProgressDisplayTest::progressRange_data() {
  QTest::addColumn<int>("total");
  QTest::addColumn<int>("done");
  QTest::addColumn<int>("upper");
  QTest::addColumn<int>("pos");
  QTest::newRow("half") << 10 << 5 << 10 << 5;
  QTest::newRow("all") << 7 << 7 << 7 << 7;
  QTest::newRow("nothing done") << 10 << 0 << 1 << 0;
  QTest::newRow("empty queue, nothing fetched") << 0 << 0 << 1 << 0;
  QTest::newRow("done beyond total") << 3 << 4 << 1 << 0;
  QTest::newRow("negative") << -1 << -1 << 1 << 0;
}

void ProgressDisplayTest::progressRange() {
  QFETCH(int, total);
  QFETCH(int, done);
  QFETCH(int, upper);
  QFETCH(int, pos);
  CCaptionProgress bar;
  // Before any SetProgress the range is 0..100.
  QCOMPARE(bar.lower(), 0);
  QCOMPARE(bar.upper(), 100);
  bar.SetProgress(total, done);
  QCOMPARE(bar.lower(), 0);
  QCOMPARE(bar.upper(), upper);
  QCOMPARE(bar.pos(), pos);
}

void ProgressDisplayTest::paintsTwoParts() {
  QWidget parent;
  parent.setPalette(Distinct());
  CCaptionProgress bar(&parent);
  bar.resize(200, 20);
  // One of four on a 200-pixel bar gives a filled width of 200 × 1/4 = 50, so x 10 lies in the
  // filled part and x 190 in the rest.
  bar.SetProgress(4, 1);
  QCOMPARE(bar.FilledWidth(), 50);
  const QImage image = bar.grab().toImage();
  QCOMPARE(image.pixelColor(10, 2), bar.barColor());
  QCOMPARE(image.pixelColor(190, 2), bar.backgroundColor());
  QCOMPARE(bar.barColor(), QColor(200, 0, 0));
  QCOMPARE(bar.backgroundColor(), QColor(0, 200, 0));
}

void ProgressDisplayTest::captionContrastsWithBoth() {
  QWidget parent;
  parent.setPalette(Distinct());
  CCaptionProgress bar(&parent);
  bar.resize(200, 24);
  // Full-block characters give large solid areas of caption colour to find in each part.
  bar.SetCaption(QStringLiteral("████████████"));
  // Range 0..2 at position 1 fills half the width, 100 of 200 pixels.
  bar.SetRange(0, 2);
  bar.SetPos(1);
  const QImage image = bar.grab().toImage();
  const QRect barPart(0, 0, bar.FilledWidth(), 24);
  const QRect backPart(bar.FilledWidth(), 0, 200 - bar.FilledWidth(), 24);
  // Over the bar the caption takes the face colour, over the face the text
  // colour; neither shows where the other belongs.
  QVERIFY(HasColour(image, barPart, bar.textOverBarColor()));
  QVERIFY(!HasColour(image, barPart, bar.textOverBackgroundColor()));
  QVERIFY(HasColour(image, backPart, bar.textOverBackgroundColor()));
  QCOMPARE(bar.caption(), QStringLiteral("████████████"));
}

void ProgressDisplayTest::paintsNothingWithoutRange() {
  QWidget parent;
  parent.setPalette(Distinct());
  CCaptionProgress bar(&parent);
  bar.resize(100, 20);
  // With lower equal to upper the range has no span, so neither the bar nor the background colour
  // is painted, even with a caption set.
  bar.SetRange(5, 5);
  bar.SetCaption("x");
  const QImage image = bar.grab().toImage();
  QVERIFY(!HasColour(image, image.rect(), bar.barColor()));
  QVERIFY(!HasColour(image, image.rect(), bar.backgroundColor()));
}

void ProgressDisplayTest::percentLabel() {
  CProgressStatusBar status;
  QCOMPARE(status.percentLabel()->text(), QString("0%"));
  // The percentage is shown as the number followed by a percent sign, and the label is at least 30
  // pixels wide.
  status.SetPercent(42);
  QCOMPARE(status.percentLabel()->text(), QString("42%"));
  QVERIFY(status.percentLabel()->width() >= 30);
}

// Initial and reset text: "-" for the text fields, "0" for the three counters, hh:mm:ss for
// elapsed and mm:ss for no response.
void ProgressDisplayTest::pageResetValues_data() {
  QTest::addColumn<int>("field");
  QTest::addColumn<QString>("value");
  QTest::newRow("URL") << int(CProgressPage::kUrl) << "-";
  QTest::newRow("progress") << int(CProgressPage::kProgress) << "-";
  QTest::newRow("title") << int(CProgressPage::kTitle) << "-";
  QTest::newRow("Referer") << int(CProgressPage::kReferer) << "-";
  QTest::newRow("browser") << int(CProgressPage::kBrowser) << "-";
  QTest::newRow("save to") << int(CProgressPage::kSaveTo) << "-";
  QTest::newRow("remaining") << int(CProgressPage::kRemaining) << "0";
  QTest::newRow("fetched") << int(CProgressPage::kFetched) << "0";
  QTest::newRow("failed") << int(CProgressPage::kFailed) << "0";
  QTest::newRow("elapsed") << int(CProgressPage::kElapsed) << "00:00:00";
  QTest::newRow("no response") << int(CProgressPage::kNoResponse) << "00:00";
}

void ProgressDisplayTest::pageResetValues() {
  QFETCH(int, field);
  QFETCH(QString, value);
  CProgressPage page;
  const auto f = static_cast<CProgressPage::Field>(field);
  QCOMPARE(page.FieldText(f), value);
  page.SetField(ProgressField::Url, "http://x.example/");
  page.SetField(ProgressField::Elapsed, "01:02:03");
  // Field and counter values are changed first, so the check after Reset shows that Reset restores
  // them.
  page.SetCounters(4, 5, 6);
  page.Reset();
  QCOMPARE(page.FieldText(f), value);
}

// Engine field to the page field that shows it: Bytes goes to progress, UserAgent to browser and
// Idle to no response.
void ProgressDisplayTest::pageFields_data() {
  QTest::addColumn<int>("engineField");
  QTest::addColumn<int>("pageField");
  QTest::newRow("URL") << int(ProgressField::Url) << int(CProgressPage::kUrl);
  QTest::newRow("bytes") << int(ProgressField::Bytes) << int(CProgressPage::kProgress);
  QTest::newRow("title") << int(ProgressField::Title) << int(CProgressPage::kTitle);
  QTest::newRow("Referer") << int(ProgressField::Referer) << int(CProgressPage::kReferer);
  QTest::newRow("User-Agent") << int(ProgressField::UserAgent) << int(CProgressPage::kBrowser);
  QTest::newRow("save path") << int(ProgressField::SavePath) << int(CProgressPage::kSaveTo);
  QTest::newRow("elapsed") << int(ProgressField::Elapsed) << int(CProgressPage::kElapsed);
  QTest::newRow("idle") << int(ProgressField::Idle) << int(CProgressPage::kNoResponse);
}

void ProgressDisplayTest::pageFields() {
  QFETCH(int, engineField);
  QFETCH(int, pageField);
  CProgressPage page;
  page.SetField(static_cast<ProgressField>(engineField), "値 123");
  QCOMPARE(page.FieldText(static_cast<CProgressPage::Field>(pageField)), QString("値 123"));
  // A long value does not make the page wider: it is cut, not wrapped.
  QLabel* label = page.FieldLabel(static_cast<CProgressPage::Field>(pageField));
  QVERIFY(!label->wordWrap());
  // 500 characters would need far more than 500 pixels in any usual font, so a minimum width below
  // 500 shows the label does not grow with its text.
  page.SetField(static_cast<ProgressField>(engineField), QString(500, 'x'));
  QVERIFY(page.minimumSizeHint().width() < 500);
}

QTEST_MAIN(ProgressDisplayTest)
#include "progress_display_test.moc"
