// Crawls over HTTPS against real TLS servers on 127.0.0.1 whose
// certificates a test CA made at run time signs; redirects of start URLs
// between http and https; compressed bodies stored decoded; and servers
// whose TLS or compression is broken.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "integration/crawl_support.h"
#include "integration/test_certificates.h"
#include "integration/test_server.h"
#include "support/compressed_bodies.h"
#include "support/temp_dir.h"
#include "support/text_files.h"

namespace itest {
namespace {

// Sets (or, with nullopt, unsets) an environment variable for the scope.
class ScopedEnv {
 public:
  // Saves the variable's current value before changing it, so the destructor can restore it; name
  // is kept as a pointer, so it must outlive the object, as the string literals used here do.
  ScopedEnv(const char* name, std::optional<std::string> value) : m_name(name) {
    if (const char* old = std::getenv(name)) m_old = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  // Restores the saved value, or unsets the variable if it was not set when the object was made; a
  // variable that was set but empty is restored as empty.
  ~ScopedEnv() {
    if (m_old) {
      setenv(m_name, m_old->c_str(), 1);
    } else {
      unsetenv(m_name);
    }
  }
  // Copying is deleted so that the restore in the destructor runs exactly once per change.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* m_name;
  std::optional<std::string> m_old;
};

// Headers of the requests a server saw, by path.
struct Seen {
  std::mutex mutex;
  // One entry per request in arrival order; "<absent>" marks a request that sent no
  // Accept-Encoding header.
  std::vector<std::pair<std::string, std::string>> acceptEncoding;  // path, value

  void Record(const httplib::Request& req) {
    std::lock_guard<std::mutex> lock(mutex);
    acceptEncoding.emplace_back(req.path, req.has_header("Accept-Encoding")
                                              ? req.get_header_value("Accept-Encoding")
                                              : "<absent>");
  }
  // Returns a copy taken under the lock, so it can be iterated while the server is still running.
  std::vector<std::pair<std::string, std::string>> All() {
    std::lock_guard<std::mutex> lock(mutex);
    return acceptEncoding;
  }
};

void ServeText(TestServer& server, const std::string& path, const std::string& type,
               const std::string& body, Seen* seen = nullptr) {
  // Captures everything by copy, including the seen pointer, so the Seen object itself must
  // outlive the server's use of it.
  server.server().Get(path, [=](const httplib::Request& req, httplib::Response& res) {
    if (seen) seen->Record(req);
    res.set_content(body, type.c_str());
  });
}

// A body sent with its own Content-Encoding. The type is one the server
// library never compresses itself, so the body goes out exactly as given.
void ServeEncoded(TestServer& server, const std::string& path, const std::string& coding,
                  const std::string& encoded, Seen* seen = nullptr) {
  server.server().Get(path, [=](const httplib::Request& req, httplib::Response& res) {
    if (seen) seen->Record(req);
    // The header is set by hand, so the client has to decode the body itself to get the original
    // text.
    res.set_header("Content-Encoding", coding);
    res.set_content(encoded, "application/octet-stream");
  });
}

class CrawlHttpsTest : public CrawlFixture {
 protected:
  // Relies on tlsDir being declared before certificates, because members are initialised in
  // declaration order and certificates needs the directory's path.
  CrawlHttpsTest() : certificates(tlsDir.path()) {}

  TempDir tlsDir;
  TestCertificates certificates;
  // Both CA variables are unset for the whole test and restored afterwards, so each test names its
  // CA explicitly and host settings cannot affect verification.
  ScopedEnv noCertFile{"SSL_CERT_FILE", std::nullopt};
  ScopedEnv noBundle{"CURL_CA_BUNDLE", std::nullopt};
};

// The text of attribute `name`="..." following `after` in `page`.
std::string AttributeAfter(const std::string& page, const std::string& after,
                           const std::string& name) {
  // Finds the anchor text, then the first name="..." after it, and returns the text up to the next
  // quote; for example, with after id="rel" and name href on <a id="rel" href="a.html">, begin
  // lands just after href=" and the result is a.html.
  const size_t at = page.find(after);
  // Misses return bracketed placeholders, so a failed lookup shows up in the failure message
  // instead of throwing.
  if (at == std::string::npos) return "<" + after + " not found>";
  const size_t attr = page.find(name + "=\"", at);
  if (attr == std::string::npos) return "<no " + name + ">";
  const size_t begin = attr + name.size() + 2;
  return page.substr(begin, page.find('"', begin) - begin);
}

TEST_F(CrawlHttpsTest, MirrorsASiteOverHttpsForOfflineBrowsing) {
  Watchdog watchdog(std::chrono::seconds(60));
  // Points libcurl at the test CA so the valid certificate verifies.
  ScopedEnv bundle("CURL_CA_BUNDLE", certificates.caPath());
  TestServer server(certificates.Make(CertKind::kValid, "site"));
  server.Start();
  // An empty path gives the scheme, host and port alone, used to build an absolute link to the
  // same server.
  const std::string origin = server.Url("");
  // One link of each form (relative, root-relative, absolute on the same origin), a stylesheet, an
  // image and four links with other schemes.
  const std::string index =
      "<html><head><title>t</title><link rel=\"stylesheet\" href=\"/site/style.css\"></head>"
      "<body><a id=\"rel\" href=\"a.html\">a</a>"
      "<a id=\"root\" href=\"/site/sub/b.html\">b</a>"
      "<a id=\"abs\" href=\"" +
      origin +
      "/site/c.html\">c</a>"
      "<img id=\"img\" src=\"img/logo.png\">"
      "<a id=\"mail\" href=\"mailto:me@example.com\">m</a>"
      "<a id=\"ftp\" href=\"ftp://files.example/x.zip\">f</a>"
      "<a id=\"tel\" href=\"tel:+81-3-0000-0000\">t</a>"
      "<a id=\"data\" href=\"data:text/plain,hello\">d</a>"
      "</body></html>";
  ServeText(server, "/site/index.html", "text/html", index);
  ServeText(server, "/site/a.html", "text/html", "<html><body>a</body></html>");
  ServeText(server, "/site/sub/b.html", "text/html",
            "<html><body><a href=\"../index.html\">up</a></body></html>");
  ServeText(server, "/site/c.html", "text/html", "<html><body>c</body></html>");
  ServeText(server, "/site/style.css", "text/css", "body { color: black; }");
  ServeText(server, "/site/img/logo.png", "image/png", "PNGDATA");

  EXPECT_EQ(Crawl(server.Url("/site/index.html")), UI_FINISHED);
  // The streamed message is evaluated only when the expectation fails, so front() is called only
  // on a non-empty list.
  EXPECT_TRUE(view.ErrorLines().empty()) << view.ErrorLines().front();
  // style.css is saved as well, reached only through the <link rel="stylesheet"> in the head.
  for (const char* file : {"index.html", "a.html", "sub/b.html", "c.html", "style.css"}) {
    EXPECT_TRUE(Saved(std::string("127.0.0.1/site/") + file)) << file;
  }
  EXPECT_EQ(ReadSaved("127.0.0.1/site/img/logo.png"), "PNGDATA");

  // Each link of the saved page leads to the saved file, offline.
  const std::string saved = ReadSaved("127.0.0.1/site/index.html");
  const std::string base = SavePath("127.0.0.1/site/");
  // Each href of the saved page, taken relative to the page's own directory, must name a regular
  // file, so absolute and root-relative links must have been rewritten to local relative paths.
  EXPECT_TRUE(platform::fs::IsRegularFile(base + AttributeAfter(saved, "id=\"rel\"", "href")));
  EXPECT_TRUE(platform::fs::IsRegularFile(base + AttributeAfter(saved, "id=\"root\"", "href")))
      << AttributeAfter(saved, "id=\"root\"", "href");
  EXPECT_TRUE(platform::fs::IsRegularFile(base + AttributeAfter(saved, "id=\"abs\"", "href")))
      << AttributeAfter(saved, "id=\"abs\"", "href");
  EXPECT_TRUE(platform::fs::IsRegularFile(base + AttributeAfter(saved, "id=\"img\"", "src")));
  // Links of other schemes keep their bytes.
  EXPECT_EQ(AttributeAfter(saved, "id=\"mail\"", "href"), "mailto:me@example.com");
  EXPECT_EQ(AttributeAfter(saved, "id=\"ftp\"", "href"), "ftp://files.example/x.zip");
  EXPECT_EQ(AttributeAfter(saved, "id=\"tel\"", "href"), "tel:+81-3-0000-0000");
  EXPECT_EQ(AttributeAfter(saved, "id=\"data\"", "href"), "data:text/plain,hello");
}

// A site of `pages` pages linked from its index, served by `server`.
void ServeSite(TestServer& server, int pages) {
  // Links are relative, so the pages resolve under /s/; a crawl of this site fetches pages + 1
  // files.
  std::string index = "<html><body>";
  for (int i = 0; i < pages; ++i) {
    index += "<a href=\"p" + std::to_string(i) + ".html\">" + std::to_string(i) + "</a>";
    ServeText(server, "/s/p" + std::to_string(i) + ".html", "text/html",
              "<html><body>page " + std::to_string(i) + "</body></html>");
  }
  ServeText(server, "/s/index.html", "text/html", index + "</body></html>");
}

TEST_F(CrawlHttpsTest, OneTlsHandshakeForAWholeSite) {
  Watchdog watchdog(std::chrono::seconds(60));
  ScopedEnv bundle("CURL_CA_BUNDLE", certificates.caPath());
  TestServer server(certificates.Make(CertKind::kValid, "one"));
  // Lets one connection serve all 31 requests, so a count of one TLS connection shows the crawler
  // reuses a single connection.
  server.server().set_keep_alive_max_count(1000);
  ServeSite(server, 30);
  server.Start();

  EXPECT_EQ(Crawl(server.Url("/s/index.html")), UI_FINISHED);
  EXPECT_TRUE(Saved("127.0.0.1/s/p29.html"));
  // 31 = the index plus its 30 pages.
  EXPECT_EQ(job->fetchedCount, 31);
  EXPECT_EQ(server.TlsConnections(), 1);
}

TEST_F(CrawlHttpsTest, ReconnectionsResumeTheTlsSession) {
  Watchdog watchdog(std::chrono::seconds(60));
  ScopedEnv bundle("CURL_CA_BUNDLE", certificates.caPath());
  TestServer server(certificates.Make(CertKind::kValid, "resume"));
  // Nine requests on connections closed every third request need at least three connections, hence
  // the lower bound of 3 below.
  server.server().set_keep_alive_max_count(3);  // the server hangs up every third request
  ServeSite(server, 8);
  server.Start();

  EXPECT_EQ(Crawl(server.Url("/s/index.html")), UI_FINISHED);
  // 9 = the index plus its 8 pages.
  EXPECT_EQ(job->fetchedCount, 9);
  EXPECT_GE(server.TlsConnections(), 3);
  // Only the first connection pays for a full handshake.
  EXPECT_EQ(server.TlsConnections() - server.TlsResumed(), 1);
}

TEST_F(CrawlHttpsTest, HttpStartUrlRedirectedToHttpsOnAnotherPort) {
  Watchdog watchdog(std::chrono::seconds(60));
  ScopedEnv bundle("CURL_CA_BUNDLE", certificates.caPath());
  // Only /new/ serves the directory page; /new is the server's own redirect to it, so the crawl
  // meets two redirects before any content.
  TestServer secure(certificates.Make(CertKind::kValid, "secure"));
  ServeText(secure, "/new/", "text/html",
            "<html><body><a href=\"page.html\">p</a><a href=\"/top.html\">t</a></body></html>");
  ServeText(secure, "/new/page.html", "text/html", "<html><body>page</body></html>");
  ServeText(secure, "/top.html", "text/html", "<html><body>top</body></html>");
  // A missing trailing slash is the server's own redirect.
  secure.server().Get("/new", [](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("/new/", 302);
  });
  secure.Start();
  TestServer plain;
  // Captured by reference in the handler, so it must live until the plain server stops; it does,
  // as both are locals of the test.
  const std::string target = secure.Url("/new");
  plain.server().Get("/old/", [&](const httplib::Request&, httplib::Response& res) {
    res.set_redirect(target, 301);
  });
  plain.Start();

  EXPECT_EQ(Crawl(plain.Url("/old/")), UI_FINISHED);
  EXPECT_TRUE(view.ErrorLines().empty()) << view.ErrorLines().front();
  // The crawl's base moved with the redirect: the page below the new start
  // directory is fetched, the one above it is not (b_updir_href is off).
  EXPECT_TRUE(Saved("127.0.0.1/new/index.html"));
  EXPECT_EQ(ReadSaved("127.0.0.1/new/page.html"), "<html><body>page</body></html>");
  EXPECT_FALSE(Saved("127.0.0.1/top.html"));
  // The redirecting response itself is not stored.
  EXPECT_FALSE(Saved("127.0.0.1/old/index.html"));
}

TEST_F(CrawlHttpsTest, HttpsStartUrlRedirectedToHttpOfTheSameHost) {
  Watchdog watchdog(std::chrono::seconds(60));
  ScopedEnv bundle("CURL_CA_BUNDLE", certificates.caPath());
  TestServer plain;
  ServeText(plain, "/docs/index.html", "text/html",
            "<html><body><a href=\"more.html\">m</a></body></html>");
  ServeText(plain, "/docs/more.html", "text/html", "<html><body>more</body></html>");
  plain.Start();
  TestServer secure(certificates.Make(CertKind::kValid, "down"));
  const std::string target = plain.Url("/docs/index.html");
  secure.server().Get(
      "/", [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(target, 302); });
  secure.Start();

  EXPECT_EQ(Crawl(secure.Url("/")), UI_FINISHED);
  EXPECT_TRUE(view.ErrorLines().empty()) << view.ErrorLines().front();
  EXPECT_TRUE(Saved("127.0.0.1/docs/index.html"));
  EXPECT_EQ(ReadSaved("127.0.0.1/docs/more.html"), "<html><body>more</body></html>");
}

// An HTTP proxy that only tunnels: answers CONNECT, then copies bytes both
// ways between the client and 127.0.0.1:port until either side closes.
void TunnelingProxy(int client, RawServer& self, std::mutex& mutex,
                    std::vector<std::string>& connects) {
  std::string head;
  // Gives up on this connection if no request head can be read.
  if (!self.ReadRequestHead(client, head)) return;
  {
    std::lock_guard<std::mutex> lock(mutex);
    // Keeps the request line, everything before the first CRLF, for the test to inspect.
    connects.push_back(head.substr(0, head.find("\r\n")));
  }
  const size_t colon = head.find(':');
  const size_t space = head.find(' ', colon);
  if (head.rfind("CONNECT 127.0.0.1:", 0) != 0 || colon == std::string::npos) {
    self.SendAll(client, "HTTP/1.1 405 Method Not Allowed\r\nContent-Length: 0\r\n\r\n");
    return;
  }
  const int port = std::stoi(head.substr(colon + 1, space - colon - 1));
  const int upstream = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
  // The 200 is sent only after the upstream connection succeeds; if either step fails, the
  // upstream socket is closed and the tunnel never starts.
  if (connect(upstream, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      !self.SendAll(client, "HTTP/1.1 200 Connection established\r\n\r\n")) {
    close(upstream);
    return;
  }
  char buffer[16384];
  while (!self.Stopping()) {
    pollfd fds[2] = {{client, POLLIN, 0}, {upstream, POLLIN, 0}};
    // The 20 ms timeout makes the loop recheck Stopping regularly even when neither side sends
    // anything.
    if (poll(fds, 2, 20) < 0) break;
    bool open = true;
    // Each readable side is read and its bytes written to the other side (index 1 - i); a recv of
    // zero or less, meaning close or error, or a failed send ends the tunnel.
    for (int i = 0; i < 2 && open; ++i) {
      if (fds[i].revents == 0) continue;
      const ssize_t n = recv(fds[i].fd, buffer, sizeof buffer, 0);
      // The n > 0 test comes first, so a negative n never reaches the string_view length.
      open = n > 0 && self.SendAll(fds[1 - i].fd, std::string_view(buffer, n));
    }
    if (!open) break;
  }
  close(upstream);
}

TEST_F(CrawlHttpsTest, TheProxyCarriesHttpsThroughConnect) {
  Watchdog watchdog(std::chrono::seconds(60));
  ScopedEnv bundle("CURL_CA_BUNDLE", certificates.caPath());
  TestServer server(certificates.Make(CertKind::kValid, "proxied"));
  ServeSite(server, 3);
  server.Start();
  std::mutex mutex;
  std::vector<std::string> connects;
  RawServer proxy([&](int fd, RawServer& self) { TunnelingProxy(fd, self, mutex, connects); });
  job->settings.b_useproxy = 1;
  // With b_useproxy on, every request goes through this host:port; an https URL needs a CONNECT
  // tunnel, which is all this proxy offers.
  job->settings.s_proxyname = "127.0.0.1:" + std::to_string(proxy.port());

  EXPECT_EQ(Crawl(server.Url("/s/index.html")), UI_FINISHED);
  EXPECT_EQ(job->fetchedCount, 4);
  EXPECT_TRUE(view.ErrorLines().empty()) << view.ErrorLines().front();
  EXPECT_TRUE(Saved("127.0.0.1/s/p2.html"));
  std::lock_guard<std::mutex> lock(mutex);
  ASSERT_FALSE(connects.empty());
  // The first CONNECT must name the HTTPS server's port, followed by a space, at the very start of
  // the request line.
  EXPECT_EQ(connects[0].rfind("CONNECT 127.0.0.1:" + std::to_string(server.port()) + " ", 0), 0u)
      << connects[0];
}

TEST_F(CrawlHttpsTest, CertificatesAreCheckedUnlessTurnedOff) {
  Watchdog watchdog(std::chrono::seconds(120));
  // Every refused-certificate line begins with this prefix.
  const std::string certError = Sjis("証明書エラー") + " : ";
  // bundle and certFile are the values given to the two variables, nullopt meaning unset;
  // noCertCheck goes to b_NoCertCheck; saved says whether the HTTPS page must end up on disk.
  const struct {
    const char* name;
    CertKind kind;
    std::optional<std::string> bundle;    // CURL_CA_BUNDLE
    std::optional<std::string> certFile;  // SSL_CERT_FILE
    int noCertCheck;
    bool saved;
  } rows[] = {
      {"CA from CURL_CA_BUNDLE", CertKind::kValid, certificates.caPath(), std::nullopt, 0, true},
      {"CA from SSL_CERT_FILE", CertKind::kValid, std::nullopt, certificates.caPath(), 0, true},
      {"CURL_CA_BUNDLE before SSL_CERT_FILE", CertKind::kValid, certificates.caPath(),
       tlsDir.path() + "/missing.pem", 0, true},
      {"test CA not in the system store", CertKind::kValid, std::nullopt, std::nullopt, 0, false},
      {"self-signed", CertKind::kSelfSigned, certificates.caPath(), std::nullopt, 0, false},
      {"self-signed, check off", CertKind::kSelfSigned, certificates.caPath(), std::nullopt, 1,
       true},
      {"expired", CertKind::kExpired, certificates.caPath(), std::nullopt, 0, false},
      {"for another name", CertKind::kOtherName, certificates.caPath(), std::nullopt, 0, false},
  };
  // Row n gives each row its own certificate name and paths, so servers and files from earlier
  // rows cannot satisfy a later row's checks.
  int n = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Both guards live for one iteration; they are destroyed after the servers and restore the
    // fixture's unset state before the next row.
    ScopedEnv bundle("CURL_CA_BUNDLE", row.bundle);
    ScopedEnv certFile("SSL_CERT_FILE", row.certFile);
    TestServer secure(certificates.Make(row.kind, "row" + std::to_string(n)));
    ServeText(secure, "/r" + std::to_string(n) + ".html", "text/html", "<html>ok</html>");
    secure.Start();
    TestServer plain;
    ServeText(plain, "/after" + std::to_string(n) + ".html", "text/html", "<html>after</html>");
    plain.Start();
    job->settings.b_NoCertCheck = row.noCertCheck;
    // Cleared directly so this row's ErrorLines holds only its own errors.
    view.errorLines.clear();

    const std::string url = secure.Url("/r" + std::to_string(n) + ".html");
    // The HTTPS page is followed by a plain-HTTP one, so the second check can show that a refused
    // certificate does not end the crawl.
    Crawl(url + "\r\n" + plain.Url("/after" + std::to_string(n) + ".html"));
    EXPECT_EQ(Saved("127.0.0.1/r" + std::to_string(n) + ".html"), row.saved);
    // The crawl goes on after a refused certificate.
    EXPECT_TRUE(Saved("127.0.0.1/after" + std::to_string(n) + ".html"));
    const std::vector<std::string> errors = view.ErrorLines();
    if (row.saved) {
      EXPECT_TRUE(errors.empty()) << errors.front();
    } else {
      ASSERT_EQ(errors.size(), 1u);
      // libcurl's reason follows the URL.
      EXPECT_EQ(errors[0].rfind(certError + url + " -> ", 0), 0u) << errors[0];
      EXPECT_GT(errors[0].size(), (certError + url + " -> ").size());
    }
    ++n;
  }
}

TEST_F(CrawlHttpsTest, CompressedBodiesAreStoredDecoded) {
  Watchdog watchdog(std::chrono::seconds(60));
  std::string text;
  // Repetitive text of about 2000 lines, large enough for the compressed forms to differ clearly
  // from the plain one.
  for (int i = 0; i < 2000; ++i) text += "row " + std::to_string(i) + " of the data\n";
  for (int compress : {1, 0}) {
    SCOPED_TRACE(compress);
    TestServer server;
    Seen seen;
    ServeText(server, "/auto.txt", "text/plain", text, &seen);  // the server compresses if asked
    ServeEncoded(server, "/gzip.bin", "gzip", Gzipped(text), &seen);
    // The two deflate bodies differ only in the second argument to Deflated, 15 and -15; both
    // carry Content-Encoding deflate and both must decode to the same text.
    ServeEncoded(server, "/zlib.bin", "deflate", Deflated(text, 15), &seen);
    ServeEncoded(server, "/raw.bin", "deflate", Deflated(text, -15), &seen);
    ServeEncoded(server, "/br.bin", "br", Brotli(text), &seen);
    server.Start();
    // The .bin bodies arrive encoded even when b_Compress is 0, so the crawler must decode by
    // Content-Encoding whether or not it asked for compression.
    job->settings.b_Compress = compress;
    std::string urls;
    for (const char* path : {"/auto.txt", "/gzip.bin", "/zlib.bin", "/raw.bin", "/br.bin"}) {
      urls += server.Url(path) + "\r\n";
    }
    ASSERT_EQ(Crawl(urls), UI_FINISHED);
    EXPECT_TRUE(view.ErrorLines().empty()) << view.ErrorLines().front();
    for (const char* file : {"auto.txt", "gzip.bin", "zlib.bin", "raw.bin", "br.bin"}) {
      // EXPECT_TRUE on == avoids printing two large strings on failure; only the file name is
      // shown.
      EXPECT_TRUE(ReadSaved(std::string("127.0.0.1/") + file) == text) << file;
      // Removes the copy so the next pass's check cannot pass on a file left by this one.
      platform::fs::RemoveFile(SavePath(std::string("127.0.0.1/") + file));
    }
    for (const auto& [path, value] : seen.All()) {
      // With compression on, every request carries exactly this value; with it off, no request
      // carries the header at all.
      EXPECT_EQ(value, compress ? "gzip, deflate, br" : "<absent>") << path;
    }
  }
}

TEST_F(CrawlHttpsTest, ADecompressionBombIsCutAtTheUpperSize) {
  Watchdog watchdog(std::chrono::seconds(60));
  TestServer server;
  // size_t{256} << 20 is 268435456 bytes of decoded data, far beyond the 1000000-byte upper bound
  // set below.
  ServeEncoded(server, "/bomb.bin", "gzip", GzipBomb(size_t{256} << 20));
  ServeText(server, "/after.html", "text/html", "<html>after</html>");
  server.Start();
  job->settings.b_UpperSize = 1;
  job->settings.n_UpperSize = 1000000;

  // after.html follows the bomb to show the crawl goes on once the oversized transfer is cut.
  EXPECT_EQ(Crawl(server.Url("/bomb.bin") + "\r\n" + server.Url("/after.html")), UI_FINISHED);
  EXPECT_EQ(view.ErrorLines(),
            std::vector<std::string>{Sjis("取得サイズ上限以上") + " : " + server.Url("/bomb.bin")});
  EXPECT_FALSE(Saved("127.0.0.1/bomb.bin"));
  EXPECT_TRUE(Saved("127.0.0.1/after.html"));
}

// Replies whose compression or TLS is broken.
void BrokenReplies(int fd, RawServer& self) {
  std::string head;
  if (!self.ReadRequestHead(fd, head)) return;
  const std::string target = RequestTarget(head);
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "line " + std::to_string(i) + "\n";
  const std::string gz = Gzipped(text);
  const std::string start = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n";
  // With Connection: close and no length, the body ends when the socket closes, which is a normal
  // end of transfer while the gzip stream stops halfway.
  if (target == "/cut.bin") {
    // The transfer ends cleanly, the compressed stream does not.
    self.SendAll(fd, start + "Content-Encoding: gzip\r\nConnection: close\r\n\r\n" +
                         gz.substr(0, gz.size() / 2));
  } else if (target == "/liar.bin") {
    // Claims gzip but sends the plain text with its true length.
    self.SendAll(fd, start + "Content-Encoding: gzip\r\nContent-Length: " +
                         std::to_string(text.size()) + "\r\n\r\n" + text);
  } else if (target == "/zstd.bin") {
    // Sends plain text labelled zstd; the expected error shows this coding is reported, not
    // stored.
    self.SendAll(fd, start + "Content-Encoding: zstd\r\nContent-Length: " +
                         std::to_string(text.size()) + "\r\n\r\n" + text);
  } else {
    // Any other target, here /ok.bin, gets a plain two-byte body, showing the crawl continues
    // after the failures.
    self.SendAll(fd, start + "Content-Length: 2\r\nConnection: close\r\n\r\nok");
  }
}

TEST_F(CrawlHttpsTest, BrokenCompressionAndHandshakesAreErrors) {
  Watchdog watchdog(std::chrono::seconds(60));
  RawServer server(BrokenReplies);
  // Accepts, reads the client's hello, and hangs up.
  RawServer hangUp([](int fd, RawServer&) {
    char buffer[512];
    (void)!read(fd, buffer, sizeof buffer);
  });
  // An https URL to a listener that only reads and hangs up: the TLS handshake never completes.
  const std::string dropped = "https://127.0.0.1:" + std::to_string(hangUp.port()) + "/x.html";
  std::string urls;
  for (const char* path : {"/cut.bin", "/liar.bin", "/zstd.bin"}) urls += server.Url(path) + "\r\n";
  // ok.bin is the last start URL, after every failing one.
  urls += dropped + "\r\n" + server.Url("/ok.bin");

  EXPECT_EQ(Crawl(urls), UI_FINISHED);
  const std::vector<std::string> errors = view.ErrorLines();
  // Four errors, in start URL order: three encoding failures and the dropped handshake.
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_EQ(errors[0].rfind("Content-Encoding Error : " + server.Url("/cut.bin") + " -> ", 0), 0u)
      << errors[0];
  EXPECT_EQ(errors[1].rfind("Content-Encoding Error : " + server.Url("/liar.bin") + " -> ", 0), 0u)
      << errors[1];
  EXPECT_EQ(errors[2].rfind("Content-Encoding Error : " + server.Url("/zstd.bin") + " -> ", 0), 0u)
      << errors[2];
  // A handshake cut off by the server is reported as "No Response".
  EXPECT_EQ(errors[3], "No Response : " + dropped);
  for (const char* file : {"cut.bin", "liar.bin", "zstd.bin"}) {
    EXPECT_FALSE(Saved(std::string("127.0.0.1/") + file)) << file;
  }
  EXPECT_EQ(ReadSaved("127.0.0.1/ok.bin"), "ok");
}

}  // namespace
}  // namespace itest
