// Page 6 "ダウンロード" of the settings dialog.
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "base/text_helpers.h"
#include "ui/digit_edit.h"
#include "ui/qt_text.h"
#include "ui/settings_pages.h"

namespace {

// The upper bound in milliseconds for all three waits, matching the 10000ms in the page's hint
// label.
constexpr int kMaxWait = 10000;
// A query URL usually runs a program on the server; at least this pause
// between two of them keeps a crawl from hammering it.
constexpr int kMinCgiWait = 200;
// The reget wait is kept within 30..300 seconds, the range its label names.
constexpr int kMinRegetSecond = 30;
constexpr int kMaxRegetSecond = 300;
// Passed as the size edits' maxLength; nine digits reach at most 999999999, which fits in an int.
constexpr int kSizeDigits = 9;

// Gives each wait combo its page-specific first choice followed by 2000 and 5000; the stored value
// is shown as edit text, not as a list entry.
QComboBox* WaitCombo(QWidget* parent, const char* key, int firstChoice) {
  QComboBox* combo = MakeEditableCombo(parent, key);
  for (int choice : {firstChoice, 2000, 5000}) combo->addItem(QString::number(choice));
  return combo;
}

// Converts the text back to code page 932 so that the shared StringToInt parser reads it.
int LeadingInt(const QString& text) { return StringToInt(ToCp932(text)); }

}  // namespace

// Waits go top-left, reget and the other fields top-right, and sizes span the second row; the
// stretch on row 2 keeps all of them at the top.
DownloadPage::DownloadPage(Settings& copy, QWidget* parent) : SettingsPage(copy, parent) {
  auto* layout = new QGridLayout(this);

  auto* waitGroup = new QGroupBox(QStringLiteral("ダウンロード間隔"), this);
  auto* waitLayout = new QFormLayout(waitGroup);
  m_waitNormal = WaitCombo(waitGroup, "n_WaitTime", 400);
  m_waitHtml = WaitCombo(waitGroup, "n_Wait_HTML", 600);
  m_waitCgi = WaitCombo(waitGroup, "n_Wait_CGI", 800);
  waitLayout->addRow(QStringLiteral("通常 ："), m_waitNormal);
  waitLayout->addRow(QStringLiteral("HTML ："), m_waitHtml);
  waitLayout->addRow(QStringLiteral("CGI ："), m_waitCgi);
  waitLayout->addRow(new QLabel(QStringLiteral("0ms から 10000ms\nまで設定できます。"), waitGroup));
  layout->addWidget(waitGroup, 0, 0);

  auto* regetGroup = new QGroupBox(QStringLiteral("自動再取得"), this);
  auto* regetLayout = new QHBoxLayout(regetGroup);
  m_regetSecond = MakeEdit(regetGroup, "n_RegetSecond");
  m_regetSecond->setFixedWidth(56);
  regetLayout->addWidget(new QLabel(QStringLiteral("待ち時間"), regetGroup));
  regetLayout->addWidget(m_regetSecond);
  regetLayout->addWidget(new QLabel(QStringLiteral("秒 (30～300秒)"), regetGroup));
  regetLayout->addStretch(1);

  auto* other = new QFormLayout;
  m_defaultPage = MakeEdit(this, "s_DefaultPage");
  m_retryCount = MakeDigitEdit(this, "n_RetryCnt", CDigitEdit::kDefaultMaxLength);
  m_retryCount->setFixedWidth(56);
  other->addRow(QStringLiteral("省略時のページ ："), m_defaultPage);
  other->addRow(QStringLiteral("リトライ回数 ："), m_retryCount);

  auto* right = new QVBoxLayout;
  right->addWidget(regetGroup);
  right->addLayout(other);
  right->addStretch(1);
  layout->addLayout(right, 0, 1);

  auto* sizeGroup = new QGroupBox(QStringLiteral("ファイルサイズ"), this);
  auto* sizeLayout = new QGridLayout(sizeGroup);
  m_upperSize = MakeCheck(sizeGroup, QStringLiteral("取得ファイルサイズ上限"), "b_UpperSize");
  m_upperSizeValue = MakeDigitEdit(sizeGroup, "n_UpperSize", kSizeDigits);
  m_bottomSize = MakeCheck(sizeGroup, QStringLiteral("取得ファイルサイズ下限"), "b_BottomSize");
  m_bottomSizeValue = MakeDigitEdit(sizeGroup, "n_BottomSize", kSizeDigits);
  m_upperSizeValue->setFixedWidth(96);
  m_bottomSizeValue->setFixedWidth(96);
  sizeLayout->addWidget(m_upperSize, 0, 0);
  sizeLayout->addWidget(m_upperSizeValue, 0, 1);
  sizeLayout->addWidget(new QLabel(QStringLiteral("byte"), sizeGroup), 0, 2);
  sizeLayout->addWidget(m_bottomSize, 1, 0);
  sizeLayout->addWidget(m_bottomSizeValue, 1, 1);
  sizeLayout->addWidget(new QLabel(QStringLiteral("byte"), sizeGroup), 1, 2);
  sizeLayout->setColumnStretch(3, 1);
  layout->addWidget(sizeGroup, 1, 0, 1, 2);
  layout->setRowStretch(2, 1);

  Fill();
}

void DownloadPage::Fill() {
  // The clamp writes the copy itself, not just the screen, so the copy changes even if the user
  // never opens this page; for example, n_Wait_CGI 50 becomes 200.
  m_copy.n_WaitTime = std::clamp(m_copy.n_WaitTime, 0, kMaxWait);
  m_copy.n_Wait_HTML = std::clamp(m_copy.n_Wait_HTML, 0, kMaxWait);
  m_copy.n_Wait_CGI = std::clamp(m_copy.n_Wait_CGI, kMinCgiWait, kMaxWait);
  m_waitNormal->setEditText(QString::number(m_copy.n_WaitTime));
  m_waitHtml->setEditText(QString::number(m_copy.n_Wait_HTML));
  m_waitCgi->setEditText(QString::number(m_copy.n_Wait_CGI));
  // The reget value is clamped only for display, and the copy keeps its out-of-range value until
  // Apply stores what the field shows: 10 shows as 30, and OK stores 30.
  m_regetSecond->setText(
      QString::number(std::clamp(m_copy.n_RegetSecond, kMinRegetSecond, kMaxRegetSecond)));
  m_upperSizeValue->setText(QString::number(m_copy.n_UpperSize));
  m_bottomSizeValue->setText(QString::number(m_copy.n_BottomSize));
  m_upperSize->setChecked(m_copy.b_UpperSize == 1);
  m_bottomSize->setChecked(m_copy.b_BottomSize == 1);
  m_defaultPage->setText(FromCp932(m_copy.s_DefaultPage));
  m_retryCount->setText(QString::number(m_copy.n_RetryCnt));
}

void DownloadPage::Apply() {
  // Each wait is parsed and then clamped, so a typed 20000 becomes 10000 and a CGI wait of 0
  // becomes 200.
  m_copy.n_WaitTime = std::clamp(LeadingInt(m_waitNormal->currentText()), 0, kMaxWait);
  m_copy.n_Wait_HTML = std::clamp(LeadingInt(m_waitHtml->currentText()), 0, kMaxWait);
  m_copy.n_Wait_CGI = std::clamp(LeadingInt(m_waitCgi->currentText()), kMinCgiWait, kMaxWait);
  m_copy.n_RegetSecond =
      std::clamp(LeadingInt(m_regetSecond->text()), kMinRegetSecond, kMaxRegetSecond);
  // The sizes are only floored at 0, and each value is stored whether or not its checkbox is on.
  m_copy.n_UpperSize = std::max(LeadingInt(m_upperSizeValue->text()), 0);
  m_copy.n_BottomSize = std::max(LeadingInt(m_bottomSizeValue->text()), 0);
  m_copy.b_UpperSize = FlagOf(m_upperSize->isChecked());
  m_copy.b_BottomSize = FlagOf(m_bottomSize->isChecked());
  // A directory URL is saved under this name; with an empty name it would
  // map onto the directory itself and every such page would fail to save.
  const std::string defaultPage = ToCp932(m_defaultPage->text());
  // An empty field keeps the previous s_DefaultPage; the field itself stays blank on screen until
  // the next Fill.
  if (!defaultPage.empty()) m_copy.s_DefaultPage = defaultPage;
  // The retry count is stored as parsed, with no range applied here.
  m_copy.n_RetryCnt = LeadingInt(m_retryCount->text());
}
