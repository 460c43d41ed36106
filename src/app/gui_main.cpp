// daveriv: the desktop program. Little more than main(): the program
// directory, the HTTP library set up before any thread, and the main window.
#include <QApplication>
#include <QMessageBox>
#include <cstdio>

#include "platform/clock.h"
#include "platform/http_client.h"
#include "platform/program_dir.h"
#include "ui/desktop_effects.h"
#include "ui/gui_arguments.h"
#include "ui/main_window.h"
#include "ui/user_prompts.h"

int main(int argc, char** argv) {
  // libcurl must be initialised while the process has a single thread.
  platform::HttpGlobalInit();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("daveriv"));

  const GuiArguments arguments = ParseGuiArguments(QApplication::arguments().mid(1));
  if (!arguments.error.isEmpty()) {
    std::fprintf(stderr, "daveriv: %s\n", qPrintable(arguments.error));
    return 64;
  }
  std::string error;
  const std::string programDir = platform::ResolveProgramDir(
      platform::ProgramDirInputsFromProcess(arguments.home.toUtf8().toStdString()), error);
  if (programDir.empty()) {
    const QString text = QString::fromUtf8(error.c_str());
    std::fprintf(stderr, "daveriv: %s\n", error.c_str());
    QMessageBox::critical(nullptr, QStringLiteral("Daveriv"), text);
    return 1;
  }

  platform::Clock& clock = platform::SystemClock();
  LogindPowerOff powerOff;
  QtUserPrompts prompts(clock, powerOff);
  ProcessSoundPlayer sound;
  DesktopFileOpener opener;
  MainWindow window(programDir, arguments.quietMode, {clock, prompts, sound, opener});
  window.show();
  return QApplication::exec();
}
