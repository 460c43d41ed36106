/*
 * Runs loopback peers for the integration tests on background threads. TestServer drives an
 * httplib server, optionally TLS, whose OpenSSL context points back at it so the handshake
 * callback can bump its counters. RawServer owns a listening socket, an accept thread and one
 * thread per connection, all polling in short steps against a shared stop flag so the destructor
 * can end them. Watchdog aborts the process if it outlives its limit, and WaitUntil, RequestTarget
 * and UnusedPort are small helpers used alongside them.
 */
#include "integration/test_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace itest {
namespace {

// Longest delay, in milliseconds, before a blocked poll loop notices the stop flag.
constexpr int kPollStepMs = 20;

// Binding port 0 lets the kernel pick a free port, which getsockname then reads back into `port`.
// Returns -1 on a bad address or any socket failure, leaving `port` untouched.
int ListenOn(const std::string& host, int& port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  const int yes = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = 0;
  if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1 ||
      bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 16) != 0) {
    close(fd);
    return -1;
  }
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return fd;
}

// Waits for `events` on `fd` in short steps while `stopping` is false.
bool PollUnlessStopping(int fd, short events, const std::atomic<bool>& stopping) {
  // A poll timeout just loops to recheck `stopping`. Readiness gives true, while a poll error or a
  // raised stop flag gives false.
  while (!stopping) {
    pollfd entry{fd, events, 0};
    const int ready = poll(&entry, 1, kPollStepMs);
    if (ready > 0) return true;
    if (ready < 0) return false;
  }
  return false;
}

}  // namespace

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // `done` is checked before the deadline, so a condition that already holds returns true even
  // with a zero limit.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// ---------------------------------------------------------------------------

TestServer::TestServer(std::string host)
    : m_host(std::move(host)), m_server(std::make_unique<httplib::Server>()) {}

namespace {

// Marks an SSL connection already counted (its first completed handshake).
int CountedIndex() {
  // Allocated once per process. The slot is null on a new connection until CountTlsHandshake marks
  // it.
  static const int index = SSL_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
  return index;
}

void OnTlsInfo(const SSL* ssl, int where, int /*ret*/) {
  if ((where & SSL_CB_HANDSHAKE_DONE) == 0) return;
  CountTlsHandshake(ssl, where);
}

}  // namespace

void CountTlsHandshake(const void* opaque, int) {
  SSL* ssl = const_cast<SSL*>(static_cast<const SSL*>(opaque));
  // The mark stores the connection's own pointer only so that it is non-null, so later
  // handshake-done reports on the same connection are not counted again.
  if (SSL_get_ex_data(ssl, CountedIndex()) != nullptr) return;
  SSL_set_ex_data(ssl, CountedIndex(), ssl);
  // The context's app data is the TestServer set by its TLS constructor; contexts without it are
  // ignored.
  auto* server = static_cast<TestServer*>(SSL_CTX_get_app_data(SSL_get_SSL_CTX(ssl)));
  if (server == nullptr) return;
  ++server->m_tlsConnections;
  if (SSL_session_reused(ssl)) ++server->m_tlsResumed;
}

TestServer::TestServer(const TlsIdentity& identity, std::string host)
    : m_host(std::move(host)), m_tls(true) {
  auto tls =
      std::make_unique<httplib::SSLServer>(identity.certPath.c_str(), identity.keyPath.c_str());
  EXPECT_TRUE(tls->is_valid()) << "the TLS server cannot use " << identity.certPath;
  if (SSL_CTX* context = tls->ssl_context()) {
    SSL_CTX_set_app_data(context, this);
    SSL_CTX_set_info_callback(context, &OnTlsInfo);
  }
  m_server = std::move(tls);
}

TestServer::~TestServer() {
  // Raised first so that handlers waiting in WaitForStop return, letting stop() and the join
  // finish.
  m_stopping = true;
  if (m_thread.joinable()) {
    // stop() does nothing before the server runs.
    WaitUntil([this] { return m_server->is_running(); });
    m_server->stop();
    m_thread.join();
  }
}

void TestServer::Start() {
  // A non-positive port means binding failed, and ASSERT_GT then leaves Start before the thread is
  // created.
  m_port = m_server->bind_to_any_port(m_host);
  ASSERT_GT(m_port, 0) << "cannot bind " << m_host;
  m_thread = std::thread([this] { m_server->listen_after_bind(); });
  ASSERT_TRUE(WaitUntil([this] { return m_server->is_running(); }));
}

std::string TestServer::Url(std::string_view path) const {
  return (m_tls ? "https://" : "http://") + m_host + ":" + std::to_string(m_port) +
         std::string(path);
}

void TestServer::WaitForStop() const {
  while (!m_stopping) std::this_thread::sleep_for(std::chrono::milliseconds(kPollStepMs));
}

// ---------------------------------------------------------------------------

RawServer::RawServer(Handler handler, std::string host)
    : m_host(std::move(host)), m_handler(std::move(handler)) {
  m_listenFd = ListenOn(m_host, m_port);
  EXPECT_GE(m_listenFd, 0) << "cannot listen on " << m_host;
  if (m_listenFd >= 0) m_acceptThread = std::thread([this] { AcceptLoop(); });
}

RawServer::~RawServer() {
  m_stopping = true;
  // The accept thread is joined first so that no new connection thread can be added while the list
  // is taken. The handlers then end because their polls see the stop flag.
  if (m_acceptThread.joinable()) m_acceptThread.join();
  std::vector<std::thread> connections;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    connections.swap(m_connections);
  }
  for (std::thread& connection : connections) connection.join();
  if (m_listenFd >= 0) close(m_listenFd);
}

void RawServer::AcceptLoop() {
  while (PollUnlessStopping(m_listenFd, POLLIN, m_stopping)) {
    const int fd = accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    ++m_accepted;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_connections.emplace_back([this, fd] {
      // Closed() is bumped only after the handler has returned and its socket is closed.
      m_handler(fd, *this);
      close(fd);
      ++m_closed;
    });
  }
}

std::string RawServer::Url(std::string_view path) const {
  return "http://" + m_host + ":" + std::to_string(m_port) + std::string(path);
}

bool RawServer::ReadRequestHead(int fd, std::string& head) const {
  head.clear();
  char buffer[1024];
  // Reads 1024 bytes at a time, so `head` may hold bytes beyond the blank line, such as the start
  // of a body.
  while (head.find("\r\n\r\n") == std::string::npos) {
    if (!PollUnlessStopping(fd, POLLIN, m_stopping)) return false;
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    head.append(buffer, static_cast<size_t>(n));
  }
  return true;
}

bool RawServer::SendAll(int fd, std::string_view data) const {
  while (!data.empty()) {
    if (!PollUnlessStopping(fd, POLLOUT, m_stopping)) return false;
    // MSG_NOSIGNAL makes a send to a closed peer fail instead of raising SIGPIPE. Short sends are
    // resumed from where they stopped.
    const ssize_t n = send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (n <= 0) return false;
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

void RawServer::WaitForStopOrClose(int fd) const {
  char buffer[256];
  while (PollUnlessStopping(fd, POLLIN, m_stopping)) {
    if (recv(fd, buffer, sizeof buffer, 0) <= 0) return;
  }
}

// Returns the text between the first two spaces: 'GET /a?x=1 HTTP/1.1' gives '/a?x=1', and a head
// with fewer than two spaces gives an empty string.
std::string RequestTarget(std::string_view head) {
  const size_t first = head.find(' ');
  if (first == std::string_view::npos) return std::string();
  const size_t second = head.find(' ', first + 1);
  if (second == std::string_view::npos) return std::string();
  return std::string(head.substr(first + 1, second - first - 1));
}

// ---------------------------------------------------------------------------

Watchdog::Watchdog(std::chrono::seconds limit) {
  m_thread = std::thread([this, limit] {
    std::unique_lock<std::mutex> lock(m_mutex);
    // The predicate form returns false only when the limit passes with m_done still unset.
    if (!m_cv.wait_for(lock, limit, [this] { return m_done; })) {
      std::fprintf(stderr, "watchdog: the test did not finish within %lld s\n",
                   static_cast<long long>(limit.count()));
      std::abort();
    }
  });
}

Watchdog::~Watchdog() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Set under the mutex so that the waiting thread cannot miss the change between its check and
    // its wait.
    m_done = true;
  }
  m_cv.notify_all();
  m_thread.join();
}

int UnusedPort() {
  int port = 0;
  // The socket is closed right away, so the returned port is one nothing listens on; the result is
  // 0 when binding fails.
  const int fd = ListenOn("127.0.0.1", port);
  if (fd >= 0) close(fd);
  return port;
}

}  // namespace itest
