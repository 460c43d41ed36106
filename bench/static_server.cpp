// Serves a directory over HTTP on a loopback address, for the whole-crawl
// benchmark: `bench_static_server DIR HOST PORTFILE`. Writes the chosen port
// to PORTFILE and serves until killed.
#include <httplib.h>

#include <cstdio>
#include <fstream>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s DIR HOST PORTFILE\n", argv[0]);
    return 64;
  }
  httplib::Server server;
  server.new_task_queue = [] { return new httplib::ThreadPool(4); };
  // Without it small responses wait for delayed acknowledgements, and the
  // server, not the crawlers, would set the pace.
  server.set_tcp_nodelay(true);
  if (!server.set_mount_point("/", argv[1])) {
    std::fprintf(stderr, "cannot serve %s\n", argv[1]);
    return 1;
  }
  const int port = server.bind_to_any_port(argv[2]);
  if (port <= 0) return 1;
  std::ofstream(argv[3]) << port << "\n";
  server.listen_after_bind();
  return 0;
}
