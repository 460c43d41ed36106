// CProgressPage, tab 1: what the crawl is doing now — the URL, the
// transfer's progress, the title, the Referer and User-Agent sent, where the
// file goes, three counters and two clocks. It only displays; the engine's
// view forwards every value here on the GUI thread.
//
// Value fields are single lines cut at the right edge rather than wrapped.
// GUI thread only.
#pragma once

#include <QString>
#include <QWidget>
#include <map>

#include "engine/crawl_view.h"

class QLabel;

class CProgressPage : public QWidget {
  Q_OBJECT

 public:
  // The value fields by control id.
  enum Field {
    kUrl = 1251,
    kProgress = 1027,
    kTitle = 1097,
    kReferer = 1116,
    kBrowser = 1117,
    kSaveTo = 1248,
    kRemaining = 1024,
    kFetched = 1023,
    kFailed = 1119,
    kElapsed = 1025,
    kNoResponse = 1186,
  };

  explicit CProgressPage(QWidget* parent = nullptr);

  // Every field back to its value after a reset ("-", "0", "00:00:00",
  // "00:00").
  void Reset();
  void SetField(ProgressField field, const QString& text);
  void SetCounters(int remaining, int fetched, int errors);

  QString FieldText(Field field) const;
  QLabel* FieldLabel(Field field) const;

 private:
  QLabel* AddValue(Field field);

  std::map<int, QLabel*> m_values;
};

// The field of the page that shows an engine progress field.
CProgressPage::Field PageFieldFor(ProgressField field);
