// The ten-second countdown shown before the machine is powered off at the
// end of a crawl: "%d秒", a progress bar and "ｷｬﾝｾﾙ". The caller saves the
// settings before it opens, so powering off loses nothing.
//
// A 300 ms timer looks at the tick clock; a step happens only when more
// than 1000 ms have passed since the last one, so the display stays at
// "10秒" for the first step, counts down to "0秒" with the bar full, and the
// power-off is requested at the eleventh step (11 to about 14 seconds after
// opening). Cancel stops the timer and closes the dialog; nothing else
// happens. A refused power-off (logind or polkit saying no) replaces the
// seconds with the reason in plain words and the button with "閉じる".
//
// GUI thread only. The clock and the power-off must outlive the dialog.
#pragma once

#include <QDialog>
#include <cstdint>

#include "platform/clock.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class PowerOff;

class ShutdownCountdownDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kTotalSeconds = 10;
  static constexpr int kTimerPeriodMs = 300;

  ShutdownCountdownDialog(const platform::Clock& clock, PowerOff& powerOff,
                          QWidget* parent = nullptr);

  int remainingSeconds() const { return m_remaining; }
  bool powerOffRequested() const { return m_powerOffRequested; }
  bool powerOffRefused() const { return m_refused; }
  QLabel* secondsLabel() const { return m_label; }
  QProgressBar* progressBar() const { return m_bar; }
  QPushButton* cancelButton() const { return m_cancel; }
  QTimer* timer() const { return m_timer; }

 public slots:
  // One timer message; public so tests can drive it with a fake clock.
  void OnTimer();

 private:
  void ShowSeconds();

  const platform::Clock& m_clock;
  PowerOff& m_powerOff;
  int m_remaining = kTotalSeconds;
  uint64_t m_lastStepMs = 0;
  bool m_powerOffRequested = false;
  bool m_refused = false;
  QLabel* m_label;
  QProgressBar* m_bar;
  QPushButton* m_cancel;
  QTimer* m_timer;
};
