/*
 * Builds the URL filter dialog from the Settings fields, one check box or list edit per field,
 * each widget named after its field. accept copies the widgets back into the Settings before
 * closing, and the inherited reject writes nothing.
 */
#include "ui/url_filter_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/text_helpers.h"
#include "ui/qt_text.h"
#include "ui/rule_text.h"

namespace {

QCheckBox* Check(QWidget* parent, const QString& caption, const char* key, int flag) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(QString::fromLatin1(key));
  // Only a stored 1 shows checked; any other value, such as 2, shows unchecked and is written back
  // as 0 on apply.
  box->setChecked(flag == 1);
  return box;
}

QPlainTextEdit* ListEdit(QWidget* parent, const char* key, const StringList& list) {
  auto* edit = new QPlainTextEdit(parent);
  edit->setObjectName(QString::fromLatin1(key));
  // No wrap, so each pattern shows on one line as it is stored.
  edit->setLineWrapMode(QPlainTextEdit::NoWrap);
  edit->setPlainText(JoinLines(list));
  return edit;
}

// One element per line: CR and LF removed, spaces trimmed, blank lines
// dropped, so the lists never hold empty or padded patterns.
StringList LinesOf(const QPlainTextEdit* edit) {
  QString text = edit->toPlainText();
  text.remove(u'}');  // see StorableElement
  return SplitLines(ToCp932(text));
}

}  // namespace

UrlFilterDialog::UrlFilterDialog(Settings& settings, QWidget* parent)
    : QDialog(parent), m_settings(settings) {
  setWindowTitle(QStringLiteral("URLフィルタ"));

  m_acceptUrl =
      Check(this, QStringLiteral("以下の文字列に一致するURLを許可(ワイルドカード指定可能)"),
            "b_AcceptURL", settings.b_AcceptURL);
  m_acceptList = ListEdit(this, "l_AcceptList", settings.l_AcceptList);
  m_onlyAccept = Check(this, QStringLiteral("上記のURLに一致するURLのみ許可"), "b_OnlyAccept",
                       settings.b_OnlyAccept);
  m_ignoreUrl =
      Check(this, QStringLiteral("以下の文字列に一致するURLを除外(ワイルドカード指定可能)"),
            "b_IgnoreURL", settings.b_IgnoreURL);
  m_banList = ListEdit(this, "l_BanList", settings.l_BanList);
  m_showIgnore = Check(this, QStringLiteral("除外したURLを「除外リンク」タブに表示"),
                       "b_ShowIgnore", settings.b_ShowIgnore);

  auto* ok = new QPushButton(QStringLiteral("適用"), this);
  ok->setObjectName(QStringLiteral("ok"));
  // Enter applies; cancel never becomes the default by taking focus.
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
  cancel->setObjectName(QStringLiteral("cancel"));
  cancel->setAutoDefault(false);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_acceptUrl);
  // Both lists have a stretch factor of 1, so they share any extra height equally.
  layout->addWidget(m_acceptList, 1);
  layout->addWidget(m_onlyAccept);
  layout->addWidget(m_ignoreUrl);
  layout->addWidget(m_banList, 1);
  layout->addWidget(m_showIgnore);
  layout->addLayout(buttons);
  resize(460, 420);

  // Apply goes through the overridden accept so the Settings are written; Cancel goes straight to
  // reject.
  connect(ok, &QPushButton::clicked, this, &UrlFilterDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &UrlFilterDialog::reject);
}

void UrlFilterDialog::accept() {
  m_settings.b_AcceptURL = m_acceptUrl->isChecked() ? 1 : 0;
  m_settings.b_OnlyAccept = m_onlyAccept->isChecked() ? 1 : 0;
  m_settings.b_IgnoreURL = m_ignoreUrl->isChecked() ? 1 : 0;
  m_settings.b_ShowIgnore = m_showIgnore->isChecked() ? 1 : 0;
  // Each list is replaced whole, so clearing an edit leaves an empty list.
  m_settings.l_AcceptList = LinesOf(m_acceptList);
  m_settings.l_BanList = LinesOf(m_banList);
  // The Settings are written before the dialog closes, so a caller acting on the accepted result
  // already sees them.
  QDialog::accept();
}
