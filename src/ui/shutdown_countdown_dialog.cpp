/*
 * Runs the power-off countdown: the constructor builds the label, bar and button, stamps the start
 * tick and starts the repeating timer, and OnTimer advances one step per elapsed second until it
 * asks PowerOff to switch off. Cancel, the final step and the refusal path share m_timer, and
 * stopping it makes any later timeout return at once.
 */
#include "ui/shutdown_countdown_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/desktop_effects.h"

ShutdownCountdownDialog::ShutdownCountdownDialog(const platform::Clock& clock, PowerOff& powerOff,
                                                 QWidget* parent)
    : QDialog(parent),
      m_clock(clock),
      m_powerOff(powerOff),
      m_label(new QLabel(this)),
      m_bar(new QProgressBar(this)),
      m_cancel(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this)),
      m_timer(new QTimer(this)) {
  setWindowTitle(QStringLiteral("コンピュータの電源を切ります"));
  m_label->setAlignment(Qt::AlignCenter);
  m_bar->setRange(0, kTotalSeconds);
  m_bar->setValue(0);
  m_bar->setTextVisible(false);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(m_cancel);
  buttons->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_label);
  layout->addWidget(m_bar);
  layout->addLayout(buttons);
  setMinimumWidth(260);

  connect(m_cancel, &QPushButton::clicked, this, [this] {
    m_timer->stop();
    reject();
  });
  connect(m_timer, &QTimer::timeout, this, &ShutdownCountdownDialog::OnTimer);

  // Stamped before the timer starts, so the first step needs more than a full second.
  m_lastStepMs = m_clock.TickMs();
  ShowSeconds();
  m_timer->start(kTimerPeriodMs);
}

void ShutdownCountdownDialog::ShowSeconds() {
  m_label->setText(QStringLiteral("%1秒").arg(m_remaining));
}

void ShutdownCountdownDialog::OnTimer() {
  if (!m_timer->isActive()) return;  // cancelled, or the power-off was requested
  const uint64_t now = m_clock.TickMs();
  // Unsigned difference of ticks; exactly 1000 ms waits one more period.
  if (now - m_lastStepMs <= 1000) return;
  // Set before the decrement: at 10 remaining the bar shows 0, at 0 remaining it is full.
  m_bar->setValue(kTotalSeconds - m_remaining);
  ShowSeconds();
  if (m_remaining > 0) {
    m_lastStepMs = now;
    --m_remaining;
    return;
  }
  m_timer->stop();
  // Set before the request, so it stays true when the request is refused.
  m_powerOffRequested = true;
  if (m_powerOff.RequestPowerOff()) return;
  // Refused: say so and why, and let the user close the dialog (and with
  // it the window) instead of leaving a countdown standing at zero.
  QString text = QStringLiteral("コンピュータの電源を切れませんでした。");
  const QString reason = m_powerOff.RefusalReason();
  if (!reason.isEmpty()) text += QStringLiteral("\n") + reason;
  m_label->setText(text);
  m_label->setWordWrap(true);
  m_cancel->setText(QStringLiteral("閉じる"));
  m_refused = true;
}
