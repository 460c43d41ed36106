// daveriv: the desktop program. Little more than main(): the program
// directory, the HTTP library set up before any thread, and the main window.
#include <QApplication>
#include <QMessageBox>
#include <QSessionManager>
#include <cstdio>

#include "daveriv_version.h"
#include "platform/clock.h"
#include "platform/http_client.h"
#include "platform/program_dir.h"
#include "ui/desktop_effects.h"
#include "ui/gui_arguments.h"
#include "ui/main_window.h"
#include "ui/qt_text.h"
#include "ui/termination_signals.h"
#include "ui/user_prompts.h"

int main(int argc, char** argv) {
  // Answered before Qt starts, so it works without a display (over ssh, in
  // a package check).
  QStringList rawArguments;
  for (int i = 1; i < argc; ++i) rawArguments << QString::fromLocal8Bit(argv[i]);
  if (ParseGuiArguments(rawArguments).version) {
    std::printf("daveriv %s\n", DAVERIV_VERSION);
    return 0;
  }
  // libcurl must be initialised while the process has a single thread.
  platform::HttpGlobalInit();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("daveriv"));

  const GuiArguments arguments = ParseGuiArguments(QApplication::arguments().mid(1));
  if (!arguments.error.isEmpty()) {
    std::fprintf(stderr, "daveriv: %s\n", qPrintable(arguments.error));
    return 64;
  }
  platform::ProgramDirError error;
  const std::string programDir = platform::ResolveProgramDir(
      platform::ProgramDirInputsFromProcess(arguments.home.toUtf8().toStdString()), error);
  if (programDir.empty()) {
    // The window speaks Japanese; standard error keeps English for logs.
    std::fprintf(stderr, "daveriv: %s\n",
                 FromCp932(platform::ProgramDirErrorText(error)).toUtf8().constData());
    QMessageBox::critical(nullptr, QStringLiteral("Daveriv"),
                          FromCp932(platform::ProgramDirErrorTextJapanese(error)));
    return 1;
  }

  platform::Clock& clock = platform::SystemClock();
  LogindPowerOff powerOff;
  QtUserPrompts prompts(clock, powerOff);
  ProcessSoundPlayer sound;
  DesktopFileOpener opener;
  MainWindow window(programDir, arguments.quietMode, {clock, prompts, sound, opener});
  // Asked to end from outside (SIGTERM, Ctrl+C in the shell, the terminal
  // closing): end as closing the window does, without asking.
  TerminationSignals termination;
  QObject::connect(&termination, &TerminationSignals::terminationRequested, &window, [&window] {
    window.Shutdown();
    QApplication::quit();  // the window was hidden first, so its close ends nothing
  });
  // The desktop session is ending: the settings are saved now, since the
  // window may not get to close normally.
  QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                   [&window](QSessionManager&) { window.SaveSettingsNow(); });
  window.AddStartUrls(arguments.urls);
  window.show();
  return QApplication::exec();
}
