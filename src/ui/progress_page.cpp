/*
 * Builds a display-only panel of label/value rows and keeps each value label in m_values under its
 * Field. Callers set texts by Field, or by the engine's ProgressField through PageFieldFor. The
 * constructor creates every value label through AddValue and only then calls Reset, which fills
 * them from kResetValues. Reset and SetField index the map with operator[] and rely on every field
 * having been added first. FieldText and FieldLabel use find instead, so a Field that was never
 * added gives an empty text or nullptr and the map is not changed.
 */
#include "ui/progress_page.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

struct ResetValue {
  CProgressPage::Field field;
  const char* text;
};

constexpr ResetValue kResetValues[] = {
    {CProgressPage::kUrl, "-"},
    {CProgressPage::kProgress, "-"},
    {CProgressPage::kTitle, "-"},
    {CProgressPage::kReferer, "-"},
    {CProgressPage::kBrowser, "-"},
    {CProgressPage::kSaveTo, "-"},
    {CProgressPage::kRemaining, "0"},
    {CProgressPage::kFetched, "0"},
    {CProgressPage::kFailed, "0"},
    {CProgressPage::kElapsed, "00:00:00"},
    {CProgressPage::kNoResponse, "00:00"},
};

}  // namespace

// No case yields kRemaining, kFetched or kFailed; those three are set only through SetCounters.
CProgressPage::Field PageFieldFor(ProgressField field) {
  switch (field) {
    case ProgressField::Url:
      return CProgressPage::kUrl;
    case ProgressField::Bytes:
      return CProgressPage::kProgress;
    case ProgressField::Title:
      return CProgressPage::kTitle;
    case ProgressField::Referer:
      return CProgressPage::kReferer;
    case ProgressField::UserAgent:
      return CProgressPage::kBrowser;
    case ProgressField::SavePath:
      return CProgressPage::kSaveTo;
    case ProgressField::Elapsed:
      return CProgressPage::kElapsed;
    case ProgressField::Idle:
      return CProgressPage::kNoResponse;
  }
  // Reached for a value that matches no case, such as one cast from an out-of-range integer; such
  // a value then writes to the progress field.
  return CProgressPage::kProgress;
}

CProgressPage::CProgressPage(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);

  auto* rows = new QGridLayout;
  // Column 1 takes all extra width, so the values stretch while the labels keep their natural
  // size.
  rows->setColumnStretch(1, 1);
  int row = 0;
  auto addRow = [&](const QString& label, Field field) {
    rows->addWidget(new QLabel(label, this), row, 0, Qt::AlignRight | Qt::AlignVCenter);
    rows->addWidget(AddValue(field), row, 1);
    ++row;
  };
  addRow(QStringLiteral("URL："), kUrl);
  addRow(QStringLiteral("進行状況："), kProgress);
  auto* rule = new QFrame(this);
  rule->setFrameShape(QFrame::HLine);
  rule->setFrameShadow(QFrame::Sunken);
  // The separator spans both columns and takes a row of its own, which is why row is advanced here
  // as well.
  rows->addWidget(rule, row++, 0, 1, 2);
  addRow(QStringLiteral("タイトル："), kTitle);
  addRow(QStringLiteral("Referer："), kReferer);
  addRow(QStringLiteral("ブラウザ："), kBrowser);
  addRow(QStringLiteral("保存先："), kSaveTo);
  layout->addLayout(rows);

  auto boxRows = [this](QGroupBox* box, std::initializer_list<std::pair<QString, Field>> fields) {
    auto* grid = new QGridLayout(box);
    int r = 0;
    for (const auto& [label, field] : fields) {
      grid->addWidget(new QLabel(label, box), r, 0, Qt::AlignRight | Qt::AlignVCenter);
      QLabel* value = AddValue(field);
      // AddValue creates the label under the page; here it is moved under the group box whose grid
      // holds it.
      value->setParent(box);
      grid->addWidget(value, r, 1);
      ++r;
    }
    grid->setColumnStretch(1, 1);
  };
  auto* counters = new QGroupBox(this);
  boxRows(counters, {{QStringLiteral("推定残りファイル数："), kRemaining},
                     {QStringLiteral("ダウンロード完了数："), kFetched},
                     {QStringLiteral("ダウンロード失敗数："), kFailed}});
  auto* clocks = new QGroupBox(this);
  boxRows(clocks, {{QStringLiteral("経過時間："), kElapsed},
                   {QStringLiteral("無反応時間："), kNoResponse}});
  auto* boxes = new QHBoxLayout;
  boxes->addWidget(counters, 1);
  boxes->addWidget(clocks, 1);
  layout->addLayout(boxes);
  layout->addStretch(1);

  Reset();
}

QLabel* CProgressPage::AddValue(Field field) {
  auto* value = new QLabel(this);
  value->setWordWrap(false);
  value->setTextFormat(Qt::PlainText);
  value->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // Ignored: a long URL or path must not widen the window; it is cut at the
  // right edge instead.
  value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  value->setMinimumWidth(10);
  // A second AddValue for the same field would replace the stored pointer; the constructor adds
  // each field once.
  m_values[field] = value;
  return value;
}

void CProgressPage::Reset() {
  for (const ResetValue& v : kResetValues) m_values[v.field]->setText(QString::fromLatin1(v.text));
}

void CProgressPage::SetField(ProgressField field, const QString& text) {
  m_values[PageFieldFor(field)]->setText(text);
}

void CProgressPage::SetCounters(int remaining, int fetched, int errors) {
  m_values[kRemaining]->setText(QString::number(remaining));
  m_values[kFetched]->setText(QString::number(fetched));
  m_values[kFailed]->setText(QString::number(errors));
}

QString CProgressPage::FieldText(Field field) const {
  auto it = m_values.find(field);
  return it == m_values.end() ? QString() : it->second->text();
}

QLabel* CProgressPage::FieldLabel(Field field) const {
  auto it = m_values.find(field);
  return it == m_values.end() ? nullptr : it->second;
}
