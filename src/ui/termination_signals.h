// SIGTERM, SIGINT and SIGHUP as a Qt signal on the GUI thread, so a desktop
// program asked to end (by the session, a service manager or a shell) ends
// the way closing its window does: crawl stopped, settings saved.
//
// A signal handler may do almost nothing; it writes the signal's number to
// a pipe, and a socket notifier on the GUI thread reads it. One instance per
// process (it installs the handlers); construct it on the GUI thread.
#pragma once

#include <QObject>

class QSocketNotifier;

class TerminationSignals : public QObject {
  Q_OBJECT

 public:
  explicit TerminationSignals(QObject* parent = nullptr);
  ~TerminationSignals() override;

 signals:
  void terminationRequested(int signalNumber);

 private:
  void OnReadable();

  QSocketNotifier* m_notifier = nullptr;
};
