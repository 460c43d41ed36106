// Shared by the tool dialogs' tests: a ToolPrompts that answers at once and
// records what it was asked (so the dialogs run without modal boxes), a
// screenshot for the review folder, and a way to look into a dialog that a
// function shows with exec().
#pragma once

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "ui/tool_prompts.h"

class FakeToolPrompts : public ToolPrompts {
 public:
  void ShowMessage(QWidget*, const QString& text) override { messages << text; }
  bool AskConfirm(QWidget*, const QString& text) override {
    confirmations << text;
    if (onConfirm) onConfirm();
    return confirmAnswer;
  }
  QString ChooseFolder(QWidget*, const QString& startDir) override {
    folderStarts << startDir;
    return folderAnswer;
  }
  QString ChooseHtmlFile(QWidget*, const QString& startPath) override {
    fileStarts << startPath;
    return fileAnswer;
  }

  QStringList messages;
  QStringList confirmations;
  QStringList folderStarts;
  QStringList fileStarts;
  bool confirmAnswer = true;
  QString folderAnswer;
  QString fileAnswer;
  // Runs just before AskConfirm answers (to schedule events for the run).
  std::function<void()> onConfirm;
};

// Saves a picture of the widget when DAVERIV_SCREENSHOT_DIR is set.
inline void SaveScreenshot(QWidget& widget, const QString& name) {
  const QString dir = qEnvironmentVariable("DAVERIV_SCREENSHOT_DIR");
  if (dir.isEmpty()) return;
  QDir().mkpath(dir);
  widget.grab().save(dir + "/" + name + ".png");
}

// Once a visible top-level Dialog appears, hands it to `inspect` and then
// rejects it (unless `inspect` closed it itself), so the exec() that showed
// it returns.
template <typename Dialog>
void InspectWhenShown(std::function<void(Dialog*)> inspect) {
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, inspect] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<Dialog*>(widget);
      if (!dialog || !dialog->isVisible()) continue;
      timer->stop();
      timer->deleteLater();
      inspect(dialog);
      if (dialog->isVisible()) dialog->reject();
      return;
    }
  });
  timer->start(10);
}
