// Icons of the toolbar buttons and the window: the desktop theme's icon
// where it has one, else a standard icon of the widget style, so a button is
// never blank (also on a machine without an icon theme).
//
// GUI thread only.
#pragma once

#include <QIcon>

class QStyle;

QIcon ToolbarIcon(int toolbarId, const QStyle* style);
// A small globe-and-arrow picture drawn here, so the window has its own icon
// without image files.
QIcon WindowIcon();
