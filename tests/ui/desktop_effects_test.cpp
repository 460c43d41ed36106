// The power-off request over a real D-Bus: a private bus daemon started for
// this test stands in for the system bus (DBUS_SYSTEM_BUS_ADDRESS), and a
// stand-in for systemd-logind on it answers Manager.PowerOff as logind does
// when polkit refuses, when another operation is running, or when it agrees.
// Nothing is powered off: the stand-in only answers.
#include "ui/desktop_effects.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusError>
#include <QMutex>
#include <QObject>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <atomic>
#include <memory>

namespace {

// What the stand-in answers, set by each test row.
struct Answer {
  QString errorName;  // empty: the request is accepted
  QString errorMessage;
};

// org.freedesktop.login1.Manager's PowerOff, answered from its own thread:
// the program's call blocks the thread that makes it, so the answer must
// come from another one.
class FakeLogindManager : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

 public:
  void SetAnswer(const Answer& answer) {
    QMutexLocker lock(&m_mutex);
    m_answer = answer;
  }
  std::atomic<int> calls{0};
  std::atomic<bool> lastInteractive{true};

 public slots:
  void PowerOff(bool interactive) {
    ++calls;
    lastInteractive = interactive;
    QMutexLocker lock(&m_mutex);
    if (!m_answer.errorName.isEmpty()) sendErrorReply(m_answer.errorName, m_answer.errorMessage);
  }

 private:
  QMutex m_mutex;  // guards m_answer: set by the test's thread, read here
  Answer m_answer;
};

}  // namespace

class DesktopEffectsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanupTestCase();
  // First, while the name was never owned: Qt keeps a name's last owner
  // until it has seen the change of owner, which this thread never waits for.
  void powerOffWithoutLogind();
  void powerOffAnswers_data();
  void powerOffAnswers();

 private:
  QProcess m_busDaemon;
  QString m_address;
  QThread m_logindThread;
  FakeLogindManager* m_logind = nullptr;  // lives in m_logindThread
  std::unique_ptr<QDBusConnection> m_logindBus;
};

void DesktopEffectsTest::initTestCase() {
  // A bus of our own; its address is the first line the daemon prints.
  m_busDaemon.start(QStringLiteral("dbus-daemon"),
                    {"--session", "--nofork", "--nopidfile", "--print-address=1"});
  if (!m_busDaemon.waitForStarted()) QSKIP("dbus-daemon (Debian package dbus-daemon) is missing");
  QTRY_VERIFY_WITH_TIMEOUT(m_busDaemon.canReadLine(), 10000);
  m_address = QString::fromUtf8(m_busDaemon.readLine()).trimmed();
  QVERIFY(!m_address.isEmpty());
  // Read by Qt when the program first asks for the system bus.
  qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_address.toUtf8());
  QVERIFY(QDBusConnection::systemBus().isConnected());

  m_logindBus = std::make_unique<QDBusConnection>(
      QDBusConnection::connectToBus(m_address, QStringLiteral("fake-logind")));
  QVERIFY(m_logindBus->isConnected());
  m_logind = new FakeLogindManager;
  m_logind->moveToThread(&m_logindThread);
  m_logindThread.start();
  QVERIFY(m_logindBus->registerObject(QStringLiteral("/org/freedesktop/login1"), m_logind,
                                      QDBusConnection::ExportAllSlots));
}

void DesktopEffectsTest::cleanupTestCase() {
  if (m_logindBus) {
    m_logindBus->unregisterObject(QStringLiteral("/org/freedesktop/login1"));
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-logind"));
  }
  m_logindThread.quit();
  m_logindThread.wait();
  delete m_logind;
  if (m_busDaemon.state() != QProcess::NotRunning) {
    m_busDaemon.terminate();
    m_busDaemon.waitForFinished();
  }
}

void DesktopEffectsTest::powerOffWithoutLogind() {
  // The bus runs, but nothing owns logind's name (a machine without it).
  LogindPowerOff power;
  QVERIFY(!power.RequestPowerOff());
  QVERIFY2(power.RefusalReason().contains("systemd-logind"), qPrintable(power.RefusalReason()));
}

void DesktopEffectsTest::powerOffAnswers_data() {
  QTest::addColumn<QString>("errorName");
  QTest::addColumn<QString>("errorMessage");
  QTest::addColumn<bool>("accepted");
  QTest::addColumn<QString>("reasonHas");
  QTest::newRow("accepted") << QString() << QString() << true << QString();
  QTest::newRow("polkit says no") << "org.freedesktop.DBus.Error.AccessDenied"
                                  << "Access denied" << false << "権限";
  QTest::newRow("polkit would ask") << "org.freedesktop.DBus.Error.InteractiveAuthorizationRequired"
                                    << "Interactive authentication required." << false << "polkit";
  QTest::newRow("another operation runs")
      << "org.freedesktop.login1.OperationInProgress"
      << "There's already a shutdown or sleep operation in progress" << false
      << "already a shutdown";
}

void DesktopEffectsTest::powerOffAnswers() {
  QFETCH(QString, errorName);
  QFETCH(QString, errorMessage);
  QFETCH(bool, accepted);
  QFETCH(QString, reasonHas);
  QVERIFY(m_logindBus->registerService(QStringLiteral("org.freedesktop.login1")));
  m_logind->SetAnswer({errorName, errorMessage});
  const int callsBefore = m_logind->calls;

  LogindPowerOff power;
  const bool result = power.RequestPowerOff();
  m_logindBus->unregisterService(QStringLiteral("org.freedesktop.login1"));

  QCOMPARE(m_logind->calls.load(), callsBefore + 1);
  // Never a password prompt from a crawl that ended while nobody watched.
  QCOMPARE(m_logind->lastInteractive.load(), false);
  QCOMPARE(result, accepted);
  if (accepted) {
    QVERIFY(power.RefusalReason().isEmpty());
  } else {
    QVERIFY2(power.RefusalReason().contains(reasonHas), qPrintable(power.RefusalReason()));
  }
}

QTEST_GUILESS_MAIN(DesktopEffectsTest)
#include "desktop_effects_test.moc"
