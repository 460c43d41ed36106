/*
 * Carries out the desktop's side effects: a sound player that runs the first command-line player
 * found on PATH in a child process, a file opener that hands a native path to the desktop, and a
 * power-off request sent to systemd-logind over the system D-Bus. Paths arrive as internal strings
 * and pass through NativePath before they reach Qt. A refused power-off keeps its reason, in words
 * for the user, in the object for RefusalReason to return.
 */
#include "ui/desktop_effects.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "base/file_helpers.h"
#include "platform/fs.h"

namespace {

// Converts an internal path to the platform's form and reads the result as UTF-8 for Qt.
QString NativePath(const std::string& path) {
  const std::string native = platform::fs::ToNativePath(path);
  return QString::fromUtf8(native.data(), static_cast<qsizetype>(native.size()));
}

}  // namespace

ProcessSoundPlayer::ProcessSoundPlayer(QObject* parent)
    : ProcessSoundPlayer(
          {QStringLiteral("pw-play"), QStringLiteral("paplay"), QStringLiteral("aplay")}, parent) {}

// The process is a child of this object, so Qt deletes it along with the player, after the
// destructor's Stop has run.
ProcessSoundPlayer::ProcessSoundPlayer(QStringList players, QObject* parent)
    : QObject(parent), m_players(std::move(players)), m_process(new QProcess(this)) {
  // The player's own messages are of no use to the user.
  m_process->setStandardOutputFile(QProcess::nullDevice());
  m_process->setStandardErrorFile(QProcess::nullDevice());
}

ProcessSoundPlayer::~ProcessSoundPlayer() { Stop(); }

// Returns the absolute path of the first name in m_players that findExecutable locates, so the
// list's order is the order of preference; an empty result means none is installed.
QString ProcessSoundPlayer::FindPlayer() const {
  for (const QString& name : m_players) {
    const QString player = QStandardPaths::findExecutable(name);
    if (!player.isEmpty()) return player;
  }
  return QString();
}

bool ProcessSoundPlayer::PlayerAvailable() const { return !FindPlayer().isEmpty(); }

bool ProcessSoundPlayer::PlayWave(const std::string& path) {
  // A missing file is refused before the player search, so false here does not mean that no player
  // exists; PlayerAvailable tells the two apart.
  if (!FileExists(path) || IsDirectory(path)) return false;
  const QString player = FindPlayer();
  if (player.isEmpty()) return false;
  // Only one QProcess exists, so a sound still playing must end before the process can start
  // again.
  Stop();
  QStringList arguments;
  // Only aplay gets -q; the second test keeps paplay, whose name also ends in aplay, from
  // receiving it.
  if (player.endsWith(QStringLiteral("aplay")) && !player.endsWith(QStringLiteral("paplay"))) {
    arguments << QStringLiteral("-q");
  }
  arguments << NativePath(path);
  // Not waited for: a failure to start shows up as the process's error, and
  // the sound is of no consequence to anything else.
  m_process->start(player, arguments);
  return true;
}

void ProcessSoundPlayer::Stop() {
  if (m_process->state() == QProcess::NotRunning) return;
  m_process->kill();
  // Waits up to one second after kill so the process has ended before it is restarted or
  // destroyed.
  m_process->waitForFinished(1000);
}

bool DesktopFileOpener::Open(const std::string& path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(NativePath(path)));
}

// Matches D-Bus error names by substring: authorisation errors give the permission text; a missing
// service, no server or an empty name give the cannot-connect text; anything else gives a fixed
// prefix followed by the system's own message.
QString PowerOffRefusalText(const QString& errorName, const QString& errorMessage) {
  if (errorName.contains(QStringLiteral("AccessDenied")) ||
      errorName.contains(QStringLiteral("InteractiveAuthorizationRequired"))) {
    return QStringLiteral(
        "このユーザーにはコンピュータの電源を切る権限がありません"
        "（システムの設定 polkit が許可しませんでした）。");
  }
  if (errorName.contains(QStringLiteral("ServiceUnknown")) ||
      errorName.contains(QStringLiteral("NoServer")) || errorName.isEmpty()) {
    return QStringLiteral("電源を切る機能 (systemd-logind) に接続できませんでした。");
  }
  return QStringLiteral("システムが電源を切る要求を断りました: ") + errorMessage;
}

bool LogindPowerOff::RequestPowerOff() {
  // Cleared first so a success never leaves an earlier refusal behind.
  m_reason.clear();
  QDBusConnection bus = QDBusConnection::systemBus();
  if (!bus.isConnected()) {
    // With no system bus there is no error name, and the empty name selects the cannot-connect
    // text.
    m_reason = PowerOffRefusalText(QString(), QString());
    return false;
  }
  QDBusInterface manager(QStringLiteral("org.freedesktop.login1"),
                         QStringLiteral("/org/freedesktop/login1"),
                         QStringLiteral("org.freedesktop.login1.Manager"), bus);
  if (!manager.isValid()) {
    m_reason = PowerOffRefusalText(manager.lastError().name(), manager.lastError().message());
    return false;
  }
  // The false argument asks logind not to prompt for authorisation; only a ReplyMessage counts as
  // success, and an error reply supplies the name and message for the refusal text.
  const QDBusMessage reply = manager.call(QStringLiteral("PowerOff"), false);
  if (reply.type() == QDBusMessage::ReplyMessage) return true;
  m_reason = PowerOffRefusalText(reply.errorName(), reply.errorMessage());
  return false;
}
