// The folder chooser shared by the dialogs: a modal directory-only file
// dialog titled "フォルダの選択", opened on a given folder.
//
// GUI thread only. Returns the chosen directory, or an empty string when the
// user cancels.
#pragma once

#include <QString>
#include <functional>

class QWidget;

QString ChooseFolder(QWidget* parent, const QString& startDir);

// The signature of ChooseFolder, so a dialog can be given another chooser
// (tests answer without a modal dialog).
using FolderChooser = std::function<QString(QWidget* parent, const QString& startDir)>;
