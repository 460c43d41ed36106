#include "ui/desktop_effects.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "base/file_helpers.h"
#include "platform/fs.h"

namespace {

QString NativePath(const std::string& path) {
  const std::string native = platform::fs::ToNativePath(path);
  return QString::fromUtf8(native.data(), static_cast<qsizetype>(native.size()));
}

}  // namespace

ProcessSoundPlayer::ProcessSoundPlayer(QObject* parent)
    : QObject(parent), m_process(new QProcess(this)) {
  // The player's own messages are of no use to the user.
  m_process->setStandardOutputFile(QProcess::nullDevice());
  m_process->setStandardErrorFile(QProcess::nullDevice());
}

ProcessSoundPlayer::~ProcessSoundPlayer() { Stop(); }

bool ProcessSoundPlayer::PlayWave(const std::string& path) {
  if (!FileExists(path) || IsDirectory(path)) return false;
  QString player;
  for (const char* name : {"pw-play", "paplay", "aplay"}) {
    player = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (!player.isEmpty()) break;
  }
  if (player.isEmpty()) return false;
  Stop();
  QStringList arguments;
  if (player.endsWith(QStringLiteral("aplay")) && !player.endsWith(QStringLiteral("paplay"))) {
    arguments << QStringLiteral("-q");
  }
  arguments << NativePath(path);
  m_process->start(player, arguments);
  return m_process->waitForStarted(2000);
}

void ProcessSoundPlayer::Stop() {
  if (m_process->state() == QProcess::NotRunning) return;
  m_process->kill();
  m_process->waitForFinished(1000);
}

bool DesktopFileOpener::Open(const std::string& path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(NativePath(path)));
}

bool LogindPowerOff::RequestPowerOff() {
  QDBusInterface manager(
      QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
      QStringLiteral("org.freedesktop.login1.Manager"), QDBusConnection::systemBus());
  if (!manager.isValid()) return false;
  const QDBusMessage reply = manager.call(QStringLiteral("PowerOff"), false);
  return reply.type() == QDBusMessage::ReplyMessage;
}
