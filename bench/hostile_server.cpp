// A loopback server that misbehaves on purpose, for the bounds benchmark
// (hostile_bench.sh): `bench_hostile_server HOST PORTFILE COUNTFILE SECONDS`.
// Writes its port to PORTFILE, the number of requests it has answered to
// COUNTFILE (twice a second), and stops by itself after SECONDS.
//
//   /explode/pN.html  a page linking pN0.html to pN9.html: a site without end
//   /stall/silent     accepts the request and never answers
//   /stall/byte       headers and one byte of the body, then silence
//   /stall/trickle    one body byte a second
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace {

std::atomic<bool> g_stopping{false};
std::atomic<long> g_requests{0};

// Sleeps in short steps until the server stops; true if it did.
bool SleepOrStop(std::chrono::milliseconds total) {
  const auto end = std::chrono::steady_clock::now() + total;
  while (std::chrono::steady_clock::now() < end) {
    if (g_stopping) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return g_stopping;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s HOST PORTFILE COUNTFILE SECONDS\n", argv[0]);
    return 64;
  }
  const std::string countFile = argv[3];
  const int lifetime = std::atoi(argv[4]);
  httplib::Server server;
  server.new_task_queue = [] { return new httplib::ThreadPool(4); };
  server.set_tcp_nodelay(true);

  server.Get(R"(/explode/(p\d*)\.html)", [](const httplib::Request& req, httplib::Response& res) {
    ++g_requests;
    const std::string name = req.matches[1];
    std::string page = "<html><head><title>" + name + "</title></head><body>\n";
    for (int i = 0; i < 10; ++i) {
      page += "<a href=\"" + name + std::to_string(i) + ".html\">" + std::to_string(i) + "</a>\n";
    }
    res.set_content(page + "</body></html>\n", "text/html");
  });
  server.Get("/stall/silent", [](const httplib::Request&, httplib::Response& res) {
    ++g_requests;
    SleepOrStop(std::chrono::hours(1));
    res.status = 503;
  });
  server.Get("/stall/byte", [](const httplib::Request&, httplib::Response& res) {
    ++g_requests;
    res.set_content_provider(1000, "application/octet-stream",
                             [](size_t offset, size_t, httplib::DataSink& sink) {
                               if (offset == 0) return sink.write("b", 1);
                               SleepOrStop(std::chrono::hours(1));
                               return false;
                             });
  });
  server.Get("/stall/trickle", [](const httplib::Request&, httplib::Response& res) {
    ++g_requests;
    res.set_content_provider(100000, "application/octet-stream",
                             [](size_t, size_t, httplib::DataSink& sink) {
                               if (SleepOrStop(std::chrono::seconds(1))) return false;
                               return sink.write("t", 1);
                             });
  });

  const int port = server.bind_to_any_port(argv[1]);
  if (port <= 0) return 1;
  std::ofstream(argv[2]) << port << "\n";
  std::thread watcher([&] {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(lifetime);
    while (std::chrono::steady_clock::now() < end) {
      std::ofstream(countFile) << g_requests.load() << "\n";
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    std::ofstream(countFile) << g_requests.load() << "\n";
    g_stopping = true;
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    server.stop();
  });
  server.listen_after_bind();
  watcher.join();
  return 0;
}
