// Real HTTP peers on loopback for the integration tests.
//
// TestServer wraps httplib::Server: register handlers on server(), then
// Start() binds a free port on the given loopback address, runs the server
// on its own thread and returns once it accepts connections. The destructor
// raises the stop flag first (handlers that stall must watch Stopping()),
// then stops the server and joins its thread.
//
// RawServer answers each connection with a handler working on the socket
// itself, for replies no well-behaved server library would send (malformed
// status lines, endless headers, silence). It counts accepted connections
// and connections whose handler has finished and whose socket is closed.
//
// Watchdog aborts the test program when a test hangs, so a regression shows
// as a failure rather than a stuck run.
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "integration/test_certificates.h"

namespace itest {

// Waits until `done` holds, checking every few milliseconds, for at most
// `limit`. Returns whether it held.
bool WaitUntil(const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(30));

class TestServer {
 public:
  explicit TestServer(std::string host = "127.0.0.1");
  // An https server presenting `identity`.
  explicit TestServer(const TlsIdentity& identity, std::string host = "127.0.0.1");
  ~TestServer();
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  httplib::Server& server() { return *m_server; }
  void Start();

  int port() const { return m_port; }
  const std::string& host() const { return m_host; }
  // "http://host:port" (https for a TLS server) followed by `path`.
  std::string Url(std::string_view path) const;

  bool Stopping() const { return m_stopping; }
  // TLS servers: connections whose handshake completed, and how many of
  // them resumed an earlier session instead of a full handshake.
  int TlsConnections() const { return m_tlsConnections; }
  int TlsResumed() const { return m_tlsResumed; }
  // Sleeps until the server stops; for handlers that never answer.
  void WaitForStop() const;

 private:
  std::string m_host;
  int m_port = 0;
  bool m_tls = false;
  std::unique_ptr<httplib::Server> m_server;
  std::thread m_thread;
  std::atomic<bool> m_stopping{false};
  std::atomic<int> m_tlsConnections{0};
  std::atomic<int> m_tlsResumed{0};

  friend void CountTlsHandshake(const void* ssl, int where);
};

// Counts a TLS server's completed handshakes (its OpenSSL info callback).
void CountTlsHandshake(const void* ssl, int where);

class RawServer {
 public:
  // Called on a thread of its own for each accepted connection; the socket
  // is closed when it returns.
  using Handler = std::function<void(int fd, RawServer& server)>;

  explicit RawServer(Handler handler, std::string host = "127.0.0.1");
  ~RawServer();
  RawServer(const RawServer&) = delete;
  RawServer& operator=(const RawServer&) = delete;

  int port() const { return m_port; }
  std::string Url(std::string_view path) const;

  int Accepted() const { return m_accepted; }
  int Closed() const { return m_closed; }
  bool Stopping() const { return m_stopping; }

  // Reads one request head (up to the empty line). False on end of stream,
  // error or stop.
  bool ReadRequestHead(int fd, std::string& head) const;
  // Sends everything; false when the peer is gone or the server stops.
  bool SendAll(int fd, std::string_view data) const;
  // Returns when the server stops or the peer closes the connection.
  void WaitForStopOrClose(int fd) const;

 private:
  void AcceptLoop();

  std::string m_host;
  Handler m_handler;
  int m_listenFd = -1;
  int m_port = 0;
  std::atomic<bool> m_stopping{false};
  std::atomic<int> m_accepted{0};
  std::atomic<int> m_closed{0};
  std::thread m_acceptThread;
  std::mutex m_mutex;
  std::vector<std::thread> m_connections;  // guarded by m_mutex
};

// The path of a request head ("GET /path HTTP/1.1"); empty if none.
std::string RequestTarget(std::string_view head);

class Watchdog {
 public:
  explicit Watchdog(std::chrono::seconds limit = std::chrono::seconds(30));
  ~Watchdog();
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

 private:
  std::mutex m_mutex;
  std::condition_variable m_cv;
  bool m_done = false;
  std::thread m_thread;
};

// A port on 127.0.0.1 that nothing listens on (bound, then released).
int UnusedPort();

}  // namespace itest
