/*
 * Implements the real prompts as modal Qt dialogs kept on top of other windows, and the
 * conversions between displayed names and internal paths; the tool texts are built fresh from
 * string literals on each call.
 */
#include "ui/tool_prompts.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "platform/fs.h"
#include "ui/folder_chooser.h"

namespace tool_text {
QString Finished() { return QStringLiteral("終了しました"); }
QString ConfirmRun() { return QStringLiteral("実行します"); }
QString DirectoryNotFound() { return QStringLiteral("ディレクトリが見つかりません"); }
QString FileNotFound() { return QStringLiteral("ファイルが見つかりません"); }
QString CannotWrite() { return QStringLiteral("ファイルに書き込めません"); }
QString InvalidFileName() { return QStringLiteral("ファイル名が無効です"); }
QString EnterFileName() { return QStringLiteral("検索するファイル名を入力して下さい"); }
QString Processing() { return QStringLiteral("現在処理中"); }
QString HtmlFileFilter() { return QStringLiteral("html file (*.html)"); }
}  // namespace tool_text

void QtToolPrompts::ShowMessage(QWidget* parent, const QString& text) {
  // No icon and an empty caption; the flag is set before exec so it is in place when the box is
  // shown.
  QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok, parent);
  box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  box.exec();
}

bool QtToolPrompts::AskConfirm(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("確認"), text,
                  QMessageBox::Ok | QMessageBox::Cancel, parent);
  box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  // Only the OK button gives true; Cancel or closing the box gives false.
  return box.exec() == QMessageBox::Ok;
}

QString QtToolPrompts::ChooseFolder(QWidget* parent, const QString& startDir) {
  // The scope operator calls the global ChooseFolder; without it the call would name this member
  // and recurse.
  return ::ChooseFolder(parent, startDir);
}

QString QtToolPrompts::ChooseHtmlFile(QWidget* parent, const QString& startPath) {
  // Opened in the folder of the file already named, when there is one.
  const QString start = startPath.isEmpty() ? QString() : QFileInfo(startPath).absolutePath();
  return QFileDialog::getOpenFileName(parent, QString(), start, tool_text::HtmlFileFilter());
}

std::string PathFromDisplay(const QString& text) {
  // Empty stays empty without passing through the name conversion, and PathToDisplay below does
  // the same in the other direction.
  if (text.isEmpty()) return std::string();
  return platform::fs::FromNativeName(text.toUtf8().toStdString());
}

QString PathToDisplay(const std::string& path) {
  if (path.empty()) return QString();
  return QString::fromUtf8(platform::fs::ToNativePath(path));
}
