// CCaptionProgress: a progress bar with a caption drawn over it, the part of
// the caption over the filled bar in one colour and the part over the empty
// background in another, so the text stays readable at any position.
// CProgressStatusBar: the window's status bar, the captioned bar stretching
// over the first pane and a percentage label in the second.
//
// GUI thread only.
#pragma once

#include <QColor>
#include <QStatusBar>
#include <QString>
#include <QWidget>

class QLabel;

class CCaptionProgress : public QWidget {
  Q_OBJECT

 public:
  explicit CCaptionProgress(QWidget* parent = nullptr);

  // The range is taken as given; while lower >= upper nothing is painted.
  void SetRange(int lower, int upper);
  void SetPos(int pos);
  // Range 0..total with position done; a count that makes no sense (done or
  // total not above 0, or done beyond total) shows an empty bar (0..1 at 0).
  void SetProgress(int total, int done);
  // Sets the caption and repaints at once.
  void SetCaption(const QString& caption);

  int lower() const { return m_lower; }
  int upper() const { return m_upper; }
  int pos() const { return m_pos; }
  const QString& caption() const { return m_caption; }
  QColor barColor() const { return m_barColor; }
  QColor backgroundColor() const { return m_backColor; }
  QColor textOverBackgroundColor() const { return m_textOverBack; }
  QColor textOverBarColor() const { return m_textOverBar; }
  // The x coordinate where the filled part ends.
  int FilledWidth() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int m_lower = 0;
  int m_upper = 100;
  int m_pos = 0;
  QString m_caption;
  // Taken from the palette at creation: highlight, button face, button text
  // over the face, button face over the bar.
  QColor m_barColor;
  QColor m_backColor;
  QColor m_textOverBack;
  QColor m_textOverBar;
};

class CProgressStatusBar : public QStatusBar {
  Q_OBJECT

 public:
  explicit CProgressStatusBar(QWidget* parent = nullptr);

  CCaptionProgress* progress() const { return m_progress; }
  QLabel* percentLabel() const { return m_percent; }
  // "%d%%" in the label.
  void SetPercent(int percent);

 private:
  CCaptionProgress* m_progress;
  QLabel* m_percent;
};
