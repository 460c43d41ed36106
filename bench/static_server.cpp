// Serves a directory over HTTP on a loopback address, for the whole-crawl
// benchmark: `bench_static_server DIR HOST PORTFILE`. Writes the chosen port
// to PORTFILE and serves until killed.
//
// Each file carries its modification time as Last-Modified, and a request
// whose If-Modified-Since repeats it exactly is answered 304, as nginx does
// by default. GET /__stats answers the counts so far (requests, bodies sent,
// 304 answers), so the benchmark can show what an update crawl cost.
#include <httplib.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

namespace {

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
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s DIR HOST PORTFILE\n", argv[0]);
    return 64;
  }
  const std::string root = argv[1];
  std::atomic<long> requests{0};
  std::atomic<long> bodies{0};
  std::atomic<long> notModified{0};

  httplib::Server server;
  server.new_task_queue = [] { return new httplib::ThreadPool(4); };
  // Without it small responses wait for delayed acknowledgements, and the
  // server, not the crawlers, would set the pace.
  server.set_tcp_nodelay(true);
  server.Get("/__stats", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content("requests " + std::to_string(requests) + "\nbodies " + std::to_string(bodies) +
                        "\nnot_modified " + std::to_string(notModified) + "\n",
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
