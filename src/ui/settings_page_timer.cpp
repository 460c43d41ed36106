// Page 4 "タイマー" of the settings dialog: the packed start time shown as
// day, AM/PM, hour and minute.
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/text_helpers.h"
#include "settings/start_time.h"
#include "ui/digit_edit.h"
#include "ui/qt_text.h"
#include "ui/settings_pages.h"

namespace {

// Button ids in m_amPm, chosen so that id 1 stands for a true am in the unpacked word and id 0 for
// false.
constexpr int kAm = 1;
constexpr int kPm = 0;

}  // namespace

// Only the day box has a click handler: the hour and minute edits and the AM/PM radios are never
// disabled, while the day edit follows the day box.
TimerPage::TimerPage(Settings& copy, QWidget* parent) : SettingsPage(copy, parent) {
  auto* layout = new QVBoxLayout(this);
  m_autoTimer = MakeCheck(this, QStringLiteral("指定時刻にダウンロードを開始する"), "b_AutoTimer");
  layout->addWidget(m_autoTimer);

  auto* dayGroup = new QGroupBox(QStringLiteral("日"), this);
  auto* dayLayout = new QHBoxLayout(dayGroup);
  m_daySpecified = MakeCheck(dayGroup, QStringLiteral("指定"), "daySpecified");
  m_day = MakeDigitEdit(dayGroup, "day", CDigitEdit::kDefaultMaxLength);
  m_day->setFixedWidth(56);
  dayLayout->addWidget(m_daySpecified);
  dayLayout->addWidget(m_day);
  dayLayout->addWidget(new QLabel(QStringLiteral("日"), dayGroup));
  dayLayout->addStretch(1);
  layout->addWidget(dayGroup);

  auto* timeGroup = new QGroupBox(QStringLiteral("時刻"), this);
  auto* timeLayout = new QGridLayout(timeGroup);
  m_amPm = new QButtonGroup(this);
  timeLayout->addWidget(MakeRadio(timeGroup, QStringLiteral("午前 (AM)"), "ampm", kAm, m_amPm), 0,
                        0);
  timeLayout->addWidget(MakeRadio(timeGroup, QStringLiteral("午後 (PM)"), "ampm", kPm, m_amPm), 1,
                        0);
  m_hour = MakeDigitEdit(timeGroup, "hour", CDigitEdit::kDefaultMaxLength);
  m_minute = MakeDigitEdit(timeGroup, "minute", CDigitEdit::kDefaultMaxLength);
  m_hour->setFixedWidth(56);
  m_minute->setFixedWidth(56);
  timeLayout->addWidget(m_hour, 0, 1);
  timeLayout->addWidget(new QLabel(QStringLiteral("時　(0～11まで)"), timeGroup), 0, 2);
  timeLayout->addWidget(m_minute, 1, 1);
  timeLayout->addWidget(new QLabel(QStringLiteral("分　(0～59まで)"), timeGroup), 1, 2);
  timeLayout->setColumnStretch(3, 1);
  layout->addWidget(timeGroup);
  layout->addStretch(1);

  connect(m_daySpecified, &QCheckBox::clicked, this, [this] { UpdateEnabling(); });

  Fill();
}

void TimerPage::Fill() {
  // The packed word is split once and each part goes to its own control; b_AutoTimer lives apart
  // from the word and checks its box only when it is 1.
  const StartTimeWord word = UnpackStartTime(m_copy.nAutoStartTime);
  m_autoTimer->setChecked(m_copy.b_AutoTimer == 1);
  CheckRadio(m_amPm, word.am ? kAm : kPm);
  m_daySpecified->setChecked(word.daySpecified);
  m_day->setText(QString::number(word.day));
  m_hour->setText(QString::number(word.hour));
  m_minute->setText(QString::number(word.minute));
  UpdateEnabling();
}

// Any button id other than kAm, including the -1 QButtonGroup reports when none is checked, is
// stored as PM; the day, hour and minute texts go through StringToInt and are passed on without
// range checks here.
void TimerPage::Apply() {
  m_copy.b_AutoTimer = FlagOf(m_autoTimer->isChecked());
  // Only bits 0-24 are written, so a latch left from a timed start today is
  // cleared by a new start time.
  m_copy.nAutoStartTime = BuildStartTimeWord(
      m_amPm->checkedId() == kAm, m_daySpecified->isChecked(), StringToInt(ToCp932(m_day->text())),
      StringToInt(ToCp932(m_hour->text())), StringToInt(ToCp932(m_minute->text())));
}

// The day edit follows only the day box; the timer box enables nothing.
void TimerPage::UpdateEnabling() { m_day->setEnabled(m_daySpecified->isChecked()); }
