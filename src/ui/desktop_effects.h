// The desktop's side effects the window causes — playing a sound, opening a
// file or folder with its default program, powering the machine off — each
// behind a small interface, so tests pass fakes and never play or power off
// anything.
//
// Threads: the GUI thread only (the real implementations own Qt objects).
// The result tells the caller what happened; the caller decides what the
// user sees (a refused power-off and a missing sound player are reported).
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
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
  // False when no way to play a sound exists on this machine, so a caller
  // can tell a missing player (worth telling the user) from a missing file.
  virtual bool PlayerAvailable() const { return true; }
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
  // After a refusal: why, in words for the user (Japanese); may be empty.
  virtual QString RefusalReason() const { return QString(); }
};

// Plays through the first command-line player found on PATH (by default
// pw-play, paplay, aplay), so the program needs no audio library. The player
// is started without waiting for it: a slow sound server never holds up the
// window.
class ProcessSoundPlayer : public QObject, public SoundPlayer {
 public:
  explicit ProcessSoundPlayer(QObject* parent = nullptr);
  // `players`: the program names tried in order (tests pass their own).
  ProcessSoundPlayer(QStringList players, QObject* parent = nullptr);
  ~ProcessSoundPlayer() override;
  bool PlayWave(const std::string& path) override;
  void Stop() override;
  bool PlayerAvailable() const override;
  // The player's process, for tests.
  QProcess* process() const { return m_process; }

 private:
  QString FindPlayer() const;

  QStringList m_players;
  QProcess* m_process = nullptr;  // owned through the QObject tree
};

// QDesktopServices::openUrl on the file's native path.
class DesktopFileOpener : public FileOpener {
 public:
  bool Open(const std::string& path) override;
};

// systemd-logind over the system D-Bus: Manager.PowerOff(false), i.e. without
// asking interactively for authorisation. A refusal (no logind, polkit
// saying no, another session blocking it) keeps logind's reason.
class LogindPowerOff : public PowerOff {
 public:
  bool RequestPowerOff() override;
  QString RefusalReason() const override { return m_reason; }

 private:
  QString m_reason;
};

// logind's error name and message in words for the user.
QString PowerOffRefusalText(const QString& errorName, const QString& errorMessage);
