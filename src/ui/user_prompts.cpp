/*
 * Implements the prompts with Qt. Each method builds a QMessageBox, a QFileDialog or the countdown
 * dialog, runs it with exec, and returns only after the user has answered. The file dialogs'
 * results are turned from Qt strings into internal paths, and an empty path means the user
 * cancelled.
 */
#include "ui/user_prompts.h"

#include <QFileDialog>
#include <QMessageBox>

#include "platform/fs.h"
#include "ui/shutdown_countdown_dialog.h"

QString FinishMessageText() { return QStringLiteral("巡回終わりました。"); }
QString FinishMessageCaption() { return QStringLiteral("Daveriv"); }
QString ConfirmCaption() { return QStringLiteral("確認"); }
QString UrlListFileFilter() { return QStringLiteral("URL list file (*.lst)"); }

namespace {

// A cancelled file dialog gives an empty QString, which is returned empty without going through
// the name conversion. Any other result goes to FromNativeName as UTF-8 bytes.
std::string InternalPath(const QString& nativePath) {
  if (nativePath.isEmpty()) return std::string();
  return platform::fs::FromNativeName(nativePath.toUtf8().toStdString());
}

}  // namespace

QtUserPrompts::QtUserPrompts(const platform::Clock& clock, PowerOff& powerOff)
    : m_clock(clock), m_powerOff(powerOff) {}

void QtUserPrompts::ShowMessage(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok, parent);
  box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  // The box lives on the stack, so exec blocks until OK and the box is destroyed on return.
  box.exec();
}

bool QtUserPrompts::AskConfirm(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Question, ConfirmCaption(), text,
                  QMessageBox::Ok | QMessageBox::Cancel, parent);
  box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  // Any result but Ok, including closing the box, counts as Cancel.
  return box.exec() == QMessageBox::Ok;
}

void QtUserPrompts::ShowFinishMessage(QWidget* parent) {
  QMessageBox box(QMessageBox::Information, FinishMessageCaption(), FinishMessageText(),
                  QMessageBox::Ok, parent);
  // Unlike ShowMessage and AskConfirm, this box does not get the stay-on-top flag.
  box.exec();
}

void QtUserPrompts::RunShutdownCountdown(QWidget* parent) {
  ShutdownCountdownDialog dialog(m_clock, m_powerOff, parent);
  // exec returns when the countdown ends or is cancelled. Powering off is left to the dialog.
  dialog.exec();
}

std::string QtUserPrompts::AskSaveListPath(QWidget* parent) {
  // No default suffix is added: the name is used as typed.
  return InternalPath(
      QFileDialog::getSaveFileName(parent, QString(), QString(), UrlListFileFilter()));
}

std::string QtUserPrompts::AskOpenListPath(QWidget* parent) {
  return InternalPath(
      QFileDialog::getOpenFileName(parent, QString(), QString(), UrlListFileFilter()));
}
