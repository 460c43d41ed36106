/*
 * Builds the version box from the product text, a fixed description and, when a homepage is given,
 * a label styled as a link. The constructor installs the dialog as that label's event filter.
 * eventFilter then opens the label's text as a URL through m_openUrl on a left-button release;
 * SetUrlOpener can replace the opener.
 */
#include "ui/version_dialog.h"

#include <QDesktopServices>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "daveriv_version.h"

namespace {

constexpr char16_t kDescription[] = u"Webサイトをまるごと保存するダウンローダ (Linux版)";

}  // namespace

QString ProductNameAndVersion() {
  // The version macro is read as Latin-1, while the homepage below is read as UTF-8.
  return QStringLiteral("Daveriv Version ") + QString::fromLatin1(DAVERIV_VERSION);
}

QString ProjectHomepage() { return QString::fromUtf8(DAVERIV_HOMEPAGE); }

VersionDialog::VersionDialog(QWidget* parent, const QString& homepage)
    : QDialog(parent), m_openUrl([](const QUrl& url) { QDesktopServices::openUrl(url); }) {
  setWindowTitle(QStringLiteral("Daveriv のバージョン情報"));

  auto* name = new QLabel(ProductNameAndVersion(), this);
  name->setObjectName(QStringLiteral("productName"));
  auto* description = new QLabel(QString::fromUtf16(kDescription), this);
  description->setObjectName(QStringLiteral("description"));

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("ok"));
  ok->setDefault(true);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(name);
  layout->addWidget(description);
  // An empty homepage leaves m_link null, and eventFilter then passes every event on.
  if (!homepage.isEmpty()) {
    auto* link = m_link = new QLabel(homepage, this);
    link->setObjectName(QStringLiteral("webSite"));
    QFont linkFont = link->font();
    linkFont.setPixelSize(12);
    linkFont.setUnderline(true);
    link->setFont(linkFont);
    QPalette palette = link->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    link->setPalette(palette);
    link->setCursor(Qt::PointingHandCursor);
    // The label is plain text, so clicks reach it as mouse events; a filter
    // turns a left click into opening the link.
    link->installEventFilter(this);
    auto* siteRow = new QHBoxLayout;
    siteRow->addWidget(new QLabel(QStringLiteral("Web Site :"), this));
    siteRow->addWidget(link);
    siteRow->addStretch(1);
    layout->addLayout(siteRow);
  }
  layout->addLayout(buttons);

  connect(ok, &QPushButton::clicked, this, &VersionDialog::accept);
}

bool VersionDialog::eventFilter(QObject* watched, QEvent* event) {
  // Only a release of the left button on the link is handled. Presses and other buttons still
  // reach the label.
  if (m_link && watched == m_link && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    // The label text itself is the URL, so the address shown and the address opened are always the
    // same.
    if (m_openUrl) m_openUrl(QUrl(m_link->text()));
    // Returning true consumes the release even when no opener is set.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}
