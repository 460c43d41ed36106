// A real HTTP server on a loopback address (127.0.0.1 unless given) for the window's crawl tests.
// Register handlers on server(), then Start(): it binds a free port, serves on its own thread and
// returns once it accepts connections. The destructor raises Stopping() first (handlers that stall
// must watch it), then stops the server and joins the thread.
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

class LoopbackServer {
 public:
  explicit LoopbackServer(std::string host = "127.0.0.1") : m_host(std::move(host)) {}
  ~LoopbackServer() {
    m_stopping = true;
    if (m_thread.joinable()) {
      m_server.stop();
      m_thread.join();
    }
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  httplib::Server& server() { return m_server; }
  void Start() {
    m_port = m_server.bind_to_any_port(m_host);
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    // stop() does nothing before the server runs.
    while (!m_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  int port() const { return m_port; }
  std::string Url(const std::string& path) const {
    return "http://" + m_host + ":" + std::to_string(m_port) + path;
  }
  bool Stopping() const { return m_stopping; }

 private:
  std::string m_host;
  httplib::Server m_server;
  std::thread m_thread;
  int m_port = 0;
  std::atomic<bool> m_stopping{false};
};
