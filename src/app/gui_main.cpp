// daveriv: the desktop program. Little more than main(): the program
// directory, the HTTP library set up before any thread, and the main window.
#include <QApplication>
#include <QMessageBox>
#include <QSessionManager>
#include <cstdio>

#include "app/cli_language.h"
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

namespace {

const char kUsage[] =
    "Usage: daveriv [--home DIR] [-start] [URL ...]\n"
    "       daveriv --version | --help\n"
    "\n"
    "Opens the Daveriv window, which mirrors websites to disk.\n"
    "\n"
    "  --home DIR   program directory with the settings files and logs\n"
    "               (default: $DAVERIV_HOME, else the executable's directory when\n"
    "               writable and not under /usr, else ~/.local/share/daveriv/)\n"
    "  -start       start the selected profile's crawl at once, without messages,\n"
    "               and close the window when it ends (a first argument that\n"
    "               contains \"-start\")\n"
    "  URL ...      http:// or https:// URLs to add to the URL editor\n"
    "  --version    print the version and exit\n"
    "\n"
    "daveriv-cli runs the same crawls without a window (man daveriv-cli).\n";

const char kUsageJapanese[] =
    "使い方: daveriv [--home ディレクトリ] [-start] [URL ...]\n"
    "        daveriv --version | --help\n"
    "\n"
    "Daveriv のウィンドウを開きます。Web サイトをディスクに保存します。\n"
    "\n"
    "  --home ディレクトリ  設定ファイルとログのあるプログラムディレクトリ\n"
    "                       (既定: $DAVERIV_HOME、なければ書き込める場合は実行\n"
    "                       ファイルのディレクトリ (/usr の下を除く)、それ以外は\n"
    "                       ~/.local/share/daveriv/)\n"
    "  -start               選択中のプロファイルでメッセージを出さずにすぐダウン\n"
    "                       ロードを始め、終わるとウィンドウを閉じる\n"
    "                       (最初の引数が \"-start\" を含むとき)\n"
    "  URL ...              URL 欄に加える http:// または https:// の URL\n"
    "  --version            バージョンを表示して終了する\n"
    "\n"
    "daveriv-cli は同じダウンロードをウィンドウなしで行います (man daveriv-cli)。\n";

}  // namespace

int main(int argc, char** argv) {
  // Answered before Qt starts, so it works without a display (over ssh, in
  // a package check).
  QStringList rawArguments;
  for (int i = 1; i < argc; ++i) rawArguments << QString::fromLocal8Bit(argv[i]);
  const GuiArguments early = ParseGuiArguments(rawArguments);
  if (early.version) {
    std::printf("daveriv %s\n", DAVERIV_VERSION);
    return 0;
  }
  if (early.help) {
    std::fputs(Say(kUsage, kUsageJapanese), stdout);
    return 0;
  }
  // libcurl must be initialised while the process has a single thread.
  platform::HttpGlobalInit();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("daveriv"));

  const GuiArguments arguments = ParseGuiArguments(QApplication::arguments().mid(1));
  if (!arguments.error.isEmpty()) {
    // The one error the parser reports: --home without its directory.
    std::fprintf(stderr, "daveriv: %s\n",
                 Say(qPrintable(arguments.error), "--home の後にディレクトリがありません"));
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
