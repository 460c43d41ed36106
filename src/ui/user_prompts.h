// Everything the window asks of the user in a modal box: messages,
// confirmations, the end-of-crawl message, the power-off countdown and the
// list-file dialogs. Behind an interface so tests answer without a modal
// loop; QtUserPrompts is the real thing.
//
// GUI thread only. Texts are QStrings (converted at the caller); paths come
// back as internal code page 932 strings, empty when the user cancelled.
#pragma once

#include <QString>
#include <string>

#include "platform/clock.h"

class QWidget;
class PowerOff;

class UserPrompts {
 public:
  virtual ~UserPrompts() = default;
  // A short message with an OK button, an empty caption, kept on top.
  virtual void ShowMessage(QWidget* parent, const QString& text) = 0;
  // OK / Cancel under the caption "確認"; true for OK.
  virtual bool AskConfirm(QWidget* parent, const QString& text) = 0;
  // "巡回終わりました。" under the caption "Daveriv", owned by the window.
  virtual void ShowFinishMessage(QWidget* parent) = 0;
  // The ten-second countdown, modal; powers off unless cancelled.
  virtual void RunShutdownCountdown(QWidget* parent) = 0;
  // The list-file dialogs (filter "URL list file (*.lst)").
  virtual std::string AskSaveListPath(QWidget* parent) = 0;
  virtual std::string AskOpenListPath(QWidget* parent) = 0;
};

// Message boxes, QFileDialog and the countdown dialog. The clock and the
// power-off must outlive it.
class QtUserPrompts : public UserPrompts {
 public:
  QtUserPrompts(const platform::Clock& clock, PowerOff& powerOff);
  void ShowMessage(QWidget* parent, const QString& text) override;
  bool AskConfirm(QWidget* parent, const QString& text) override;
  void ShowFinishMessage(QWidget* parent) override;
  void RunShutdownCountdown(QWidget* parent) override;
  std::string AskSaveListPath(QWidget* parent) override;
  std::string AskOpenListPath(QWidget* parent) override;

 private:
  const platform::Clock& m_clock;
  PowerOff& m_powerOff;
};

// The texts of the boxes, shared with the tests.
QString FinishMessageText();     // 巡回終わりました。
QString FinishMessageCaption();  // Daveriv
QString ConfirmCaption();        // 確認
QString UrlListFileFilter();     // URL list file (*.lst)
