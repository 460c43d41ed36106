/*
 * Opens the platform's directory-only chooser, returning an empty string on cancel.
 */
#include "ui/folder_chooser.h"

#include <QFileDialog>

QString ChooseFolder(QWidget* parent, const QString& startDir) {
  return QFileDialog::getExistingDirectory(parent, QStringLiteral("フォルダの選択"), startDir,
                                           QFileDialog::ShowDirsOnly);
}
