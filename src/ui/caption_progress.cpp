/*
 * Paints a progress bar whose caption changes colour where the filled part ends, and puts it with
 * a percent label into a status bar. CCaptionProgress keeps lower, upper and position, and each
 * setter schedules a repaint; paintEvent splits the widget at FilledWidth into a bar part and a
 * background part and draws the caption once in each, clipped to that part.
 */
#include "ui/caption_progress.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPainter>

CCaptionProgress::CCaptionProgress(QWidget* parent) : QWidget(parent) {
  const QPalette& colours = palette();
  m_barColor = colours.color(QPalette::Highlight);
  m_backColor = colours.color(QPalette::Button);
  m_textOverBack = colours.color(QPalette::ButtonText);
  m_textOverBar = colours.color(QPalette::Button);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void CCaptionProgress::SetRange(int lower, int upper) {
  m_lower = lower;
  m_upper = upper;
  update();
}

void CCaptionProgress::SetPos(int pos) {
  m_pos = pos;
  update();
}

void CCaptionProgress::SetProgress(int total, int done) {
  // Examples: SetProgress(0, 5) or SetProgress(3, 5) gives range 0..1 at 0; SetProgress(10, 4)
  // gives range 0..10 at 4.
  if (done <= 0 || total <= 0 || total < done) {
    SetRange(0, 1);
    SetPos(0);
    return;
  }
  SetRange(0, total);
  SetPos(done);
}

void CCaptionProgress::SetCaption(const QString& caption) {
  m_caption = caption;
  repaint();
}

int CCaptionProgress::FilledWidth() const {
  if (m_lower >= m_upper) return 0;
  // Widened to 64 bits so width() * done cannot overflow for large ranges. Example: width 200,
  // range 0..4, pos 3 gives 200 * 3 / 4 = 150; positions outside the range are clamped, so the
  // split never leaves the widget.
  const qint64 span = static_cast<qint64>(m_upper) - m_lower;
  qint64 done = static_cast<qint64>(m_pos) - m_lower;
  if (done < 0) done = 0;
  if (done > span) done = span;
  return static_cast<int>(width() * done / span);
}

QSize CCaptionProgress::sizeHint() const { return QSize(200, fontMetrics().height() + 6); }

QSize CCaptionProgress::minimumSizeHint() const { return QSize(20, fontMetrics().height() + 4); }

void CCaptionProgress::paintEvent(QPaintEvent*) {
  if (m_lower >= m_upper) return;
  QPainter painter(this);
  const QRect all = rect();
  const int split = FilledWidth();
  const QRect barPart(all.left(), all.top(), split, all.height());
  const QRect backPart(all.left() + split, all.top(), all.width() - split, all.height());
  painter.fillRect(barPart, m_barColor);
  painter.fillRect(backPart, m_backColor);

  // Two passes with complementary clips: a caption crossing the split is drawn partly in each
  // colour.
  const QRect textRect = all.adjusted(2, 0, 0, 0);
  const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
  painter.save();
  painter.setClipRect(barPart);
  painter.setPen(m_textOverBar);
  painter.drawText(textRect, flags, m_caption);
  painter.restore();
  painter.setClipRect(backPart);
  painter.setPen(m_textOverBack);
  painter.drawText(textRect, flags, m_caption);
}

CProgressStatusBar::CProgressStatusBar(QWidget* parent)
    : QStatusBar(parent), m_progress(new CCaptionProgress(this)), m_percent(new QLabel(this)) {
  const QFont guiFont = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  m_progress->setFont(guiFont);
  m_percent->setFont(guiFont);
  m_percent->setAlignment(Qt::AlignCenter);
  // Wide enough for "100%" in the font in use, never narrower than the
  // traditional 30 pixels.
  m_percent->setFixedWidth(
      qMax(30, m_percent->fontMetrics().horizontalAdvance(QStringLiteral("100%")) + 6));
  // Stretch 1 lets the bar take all the width the permanent percent label does not.
  addWidget(m_progress, 1);
  addPermanentWidget(m_percent);
  SetPercent(0);
}

void CProgressStatusBar::SetPercent(int percent) {
  m_percent->setText(QStringLiteral("%1%").arg(percent));
}
