/*
 * Picks toolbar icons from a fixed table of command ids, each with a theme icon name and a style
 * pixmap to fall back on, and draws the window icon in code at three sizes.
 */
#include "ui/command_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>

#include "ui/command_ids.h"

namespace {

struct IconChoice {
  int id;
  const char* themeName;
  QStyle::StandardPixmap fallback;
};

// Searched linearly; an id listed twice would only ever use its first entry.
constexpr IconChoice kIcons[] = {
    {cmd::kTbFetchSettings, "preferences-system", QStyle::SP_FileDialogDetailedView},
    {cmd::kTbUrlFilter, "view-filter", QStyle::SP_FileDialogContentsView},
    {cmd::kTbUrlReplace, "edit-find-replace", QStyle::SP_FileDialogListView},
    {cmd::kTbAdRules, "edit-clear", QStyle::SP_DialogResetButton},
    {cmd::kTbStart, "media-playback-start", QStyle::SP_MediaPlay},
    {cmd::kTbStop, "media-playback-stop", QStyle::SP_MediaStop},
    {cmd::kTbResume, "media-seek-forward", QStyle::SP_MediaSeekForward},
    {cmd::kTbOnePage, "document-save", QStyle::SP_DialogSaveButton},
    {cmd::kTbReget, "view-refresh", QStyle::SP_BrowserReload},
    {cmd::kTbSkip, "media-skip-forward", QStyle::SP_MediaSkipForward},
    {cmd::kTbShowHistory, "text-html", QStyle::SP_FileIcon},
};

}  // namespace

QIcon ToolbarIcon(int toolbarId, const QStyle* style) {
  for (const IconChoice& choice : kIcons) {
    if (choice.id != toolbarId) continue;
    const QIcon fallback = style->standardIcon(choice.fallback);
    // QIcon::fromTheme returns the fallback when the theme has no icon of that name.
    return QIcon::fromTheme(QString::fromLatin1(choice.themeName), fallback);
  }
  // An id not in the table still gets a generic file icon.
  return style->standardIcon(QStyle::SP_FileIcon);
}

QIcon WindowIcon() {
  QIcon icon;
  // One pixmap per size, drawn at that size rather than scaled; the pen width s / 16 is 1 pixel at
  // 16 and 3 pixels at 48.
  for (int size : {16, 32, 48}) {
    QPixmap pixmap(size, size);
    // Transparent so the corners outside the circle show what is behind the icon.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    painter.setPen(QPen(QColor(20, 70, 140), s / 16.0));
    painter.setBrush(QColor(90, 160, 230));
    painter.drawEllipse(QRectF(s * 0.06, s * 0.06, s * 0.88, s * 0.88));
    painter.drawLine(QPointF(s * 0.06, s * 0.5), QPointF(s * 0.94, s * 0.5));
    painter.drawEllipse(QRectF(s * 0.3, s * 0.06, s * 0.4, s * 0.88));
    // The arrow: pages coming down to the disk.
    QPainterPath arrow;
    arrow.moveTo(s * 0.5, s * 0.98);
    arrow.lineTo(s * 0.22, s * 0.62);
    arrow.lineTo(s * 0.78, s * 0.62);
    arrow.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(230, 90, 30));
    painter.drawPath(arrow);
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}
