// The desktop's side effects the window causes — playing a sound, opening a
// file or folder with its default program, powering the machine off — each
// behind a small interface, so tests pass fakes and never play or power off
// anything.
//
// Threads: the GUI thread only (the real implementations own Qt objects).
// Failures are not reported to the user: a sound that cannot be played, a
// file without a program to open it, or a refused power-off is ignored,
// and the result only tells the caller what happened.
#pragma once

#include <QObject>
#include <memory>
#include <string>

class QProcess;

class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;
  // Plays a WAV file once, in the background, by file name (an internal
  // code page 932 path). A sound still playing is stopped first. Nothing
  // plays (and false is returned) when the file is missing or no player is
  // available; there is no fallback sound.
  virtual bool PlayWave(const std::string& path) = 0;
  // Stops a sound that is still playing.
  virtual void Stop() = 0;
};

class FileOpener {
 public:
  virtual ~FileOpener() = default;
  // Opens a file or folder (internal path) with the desktop's default
  // program. False when the desktop refused.
  virtual bool Open(const std::string& path) = 0;
};

class PowerOff {
 public:
  virtual ~PowerOff() = default;
  // Asks the system to power off. False when the request was refused.
  virtual bool RequestPowerOff() = 0;
};

// Plays through the first command-line player found on PATH (pw-play,
// paplay, aplay), so the program needs no audio library: a machine without
// one simply stays silent.
class ProcessSoundPlayer : public QObject, public SoundPlayer {
 public:
  explicit ProcessSoundPlayer(QObject* parent = nullptr);
  ~ProcessSoundPlayer() override;
  bool PlayWave(const std::string& path) override;
  void Stop() override;

 private:
  QProcess* m_process = nullptr;  // owned through the QObject tree
};

// QDesktopServices::openUrl on the file's native path.
class DesktopFileOpener : public FileOpener {
 public:
  bool Open(const std::string& path) override;
};

// systemd-logind over the system D-Bus: Manager.PowerOff(false), i.e. without
// asking interactively for authorisation.
class LogindPowerOff : public PowerOff {
 public:
  bool RequestPowerOff() override;
};
