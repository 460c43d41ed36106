// Shared by the main window's tests: fakes for every outside effect (the
// prompts answer at once and record what they were asked; nothing plays a
// sound, opens a file or powers off), a window made on a fresh program
// directory, a cp932 helper and the screenshot folder.
#pragma once

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/charset.h"
#include "support/fake_clock.h"
#include "support/temp_dir.h"
#include "ui/desktop_effects.h"
#include "ui/main_window.h"
#include "ui/user_prompts.h"

class FakePrompts : public UserPrompts {
 public:
  void ShowMessage(QWidget*, const QString& text) override { messages << text; }
  bool AskConfirm(QWidget*, const QString& text) override {
    questions << text;
    if (onConfirm) onConfirm();
    return confirmAnswer;
  }
  void ShowFinishMessage(QWidget*) override { ++finishMessages; }
  void RunShutdownCountdown(QWidget*) override { ++countdowns; }
  std::string AskSaveListPath(QWidget*) override { return savePath; }
  std::string AskOpenListPath(QWidget*) override { return openPath; }

  QStringList messages;
  QStringList questions;
  bool confirmAnswer = true;
  std::function<void()> onConfirm;
  int finishMessages = 0;
  int countdowns = 0;
  std::string savePath;
  std::string openPath;
};

class FakeSoundPlayer : public SoundPlayer {
 public:
  bool PlayWave(const std::string& path) override {
    played.push_back(path);
    return available;
  }
  void Stop() override { ++stops; }
  bool PlayerAvailable() const override { return available; }
  std::vector<std::string> played;
  int stops = 0;
  bool available = true;  // false: as on a machine without any player
};

class FakeFileOpener : public FileOpener {
 public:
  bool Open(const std::string& path) override {
    opened.push_back(path);
    return true;
  }
  std::vector<std::string> opened;
};

class FakePowerOff : public PowerOff {
 public:
  bool RequestPowerOff() override {
    ++requests;
    return answer;
  }
  QString RefusalReason() const override { return reason; }
  int requests = 0;
  bool answer = true;
  QString reason;
};

// A program directory of its own, the fakes, and a window on them.
struct WindowRig {
  TempDir home;
  FakeClock clock;
  FakePrompts prompts;
  FakeSoundPlayer sound;
  FakeFileOpener opener;
  std::unique_ptr<MainWindow> window;

  std::string programDir() const { return home.path() + "/"; }
  MainWindow& Make(bool quiet = false) {
    window = std::make_unique<MainWindow>(programDir(), quiet,
                                          MainWindowServices{clock, prompts, sound, opener});
    return *window;
  }
};

// UTF-8 test text to the program's code page 932.
inline std::string Sjis(const char* utf8) {
  return platform::ConvertEncodingLenient(utf8, platform::Encoding::Utf8,
                                          platform::Encoding::Cp932);
}

// Saves a picture of the widget when DAVERIV_SCREENSHOT_DIR is set; returns
// the file name, empty when none was written.
inline QString SaveWindowPicture(QWidget& widget, const QString& name) {
  const QString dir = qEnvironmentVariable("DAVERIV_SCREENSHOT_DIR");
  if (dir.isEmpty()) return QString();
  QDir().mkpath(dir);
  const QString file = dir + "/" + name + ".png";
  return widget.grab().save(file) ? file : QString();
}
