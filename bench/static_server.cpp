// Serves a directory over HTTP on a loopback address, for the whole-crawl
// benchmark: `bench_static_server DIR HOST PORTFILE [CERT KEY]`. Writes the
// chosen port to PORTFILE and serves until killed; with a certificate and
// its key it serves HTTPS.
//
// Each file carries its modification time as Last-Modified, and a request
// whose If-Modified-Since repeats it exactly is answered 304, as nginx does
// by default. GET /__stats answers the counts so far (requests, bodies sent,
// 304 answers; over HTTPS also the TLS connections and how many of them
// needed a full handshake rather than resuming a session), so the benchmark
// can show what a crawl cost the server.
#include <httplib.h>
#include <openssl/ssl.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

std::atomic<long> g_tlsConnections{0};
std::atomic<long> g_fullHandshakes{0};

int CountedIndex() {
  static const int index = SSL_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
  return index;
}

// Each TLS connection is counted at its first completed handshake.
void OnTlsInfo(const SSL* constSsl, int where, int /*ret*/) {
  if ((where & SSL_CB_HANDSHAKE_DONE) == 0) return;
  SSL* ssl = const_cast<SSL*>(constSsl);
  if (SSL_get_ex_data(ssl, CountedIndex()) != nullptr) return;
  SSL_set_ex_data(ssl, CountedIndex(), ssl);
  ++g_tlsConnections;
  if (!SSL_session_reused(ssl)) ++g_fullHandshakes;
}

std::string HttpDate(time_t seconds) {
  tm utc{};
  gmtime_r(&seconds, &utc);
  char text[64];
  std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &utc);
  return text;
}

const char* ContentType(const std::string& path) {
  const size_t dot = path.rfind('.');
  const std::string ext = dot == std::string::npos ? "" : path.substr(dot + 1);
  if (ext == "html" || ext == "htm") return "text/html";
  if (ext == "css") return "text/css";
  if (ext == "png") return "image/png";
  if (ext == "js") return "application/javascript";
  return "application/octet-stream";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 6) {
    std::fprintf(stderr, "usage: %s DIR HOST PORTFILE [CERT KEY]\n", argv[0]);
    return 64;
  }
  const std::string root = argv[1];
  std::atomic<long> requests{0};
  std::atomic<long> bodies{0};
  std::atomic<long> notModified{0};

  std::unique_ptr<httplib::Server> tlsOrPlain;
  if (argc == 6) {
    auto tls = std::make_unique<httplib::SSLServer>(argv[4], argv[5]);
    if (!tls->is_valid()) {
      std::fprintf(stderr, "cannot use the certificate %s\n", argv[4]);
      return 1;
    }
    SSL_CTX_set_info_callback(tls->ssl_context(), &OnTlsInfo);
    tlsOrPlain = std::move(tls);
  } else {
    tlsOrPlain = std::make_unique<httplib::Server>();
  }
  httplib::Server& server = *tlsOrPlain;
  // As a production server keeps a connection (nginx allows 1000 requests).
  server.set_keep_alive_max_count(1000);
  server.new_task_queue = [] { return new httplib::ThreadPool(4); };
  // Without it small responses wait for delayed acknowledgements, and the
  // server, not the crawlers, would set the pace.
  server.set_tcp_nodelay(true);
  server.Get("/__stats", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content("requests " + std::to_string(requests) + "\nbodies " + std::to_string(bodies) +
                        "\nnot_modified " + std::to_string(notModified) +
                        "\ntls_connections " + std::to_string(g_tlsConnections) +
                        "\nfull_handshakes " + std::to_string(g_fullHandshakes) + "\n",
                    "text/plain");
  });
  server.Get(R"(/.*)", [&](const httplib::Request& req, httplib::Response& res) {
    ++requests;
    if (req.path.find("..") != std::string::npos) {
      res.status = 403;
      return;
    }
    std::string path = root + req.path;
    if (!path.empty() && path.back() == '/') path += "index.html";
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
      res.status = 404;
      return;
    }
    const std::string modified = HttpDate(info.st_mtime);
    res.set_header("Last-Modified", modified);
    if (req.get_header_value("If-Modified-Since") == modified) {
      ++notModified;
      res.status = 304;
      return;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream body;
    body << in.rdbuf();
    ++bodies;
    res.set_content(body.str(), ContentType(path));
  });
  const int port = server.bind_to_any_port(argv[2]);
  if (port <= 0) return 1;
  std::ofstream(argv[3]) << port << "\n";
  server.listen_after_bind();
  return 0;
}
