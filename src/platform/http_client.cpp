// The only file that talks to libcurl. One multi handle per session holds the
// kept connection; each request is an easy handle added to it for one
// transfer, driven by curl_multi_perform/curl_multi_poll on the calling
// thread, so that curl_multi_wakeup can break any wait from another thread.
#include "platform/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/content_decoder.h"
#include "platform/http_date.h"
#include "platform/http_text.h"

namespace platform {
namespace {

// A server sending endless headers fails the send here instead of growing
// memory without end.
constexpr size_t kMaxHeaderBytes = 256 * 1024;
// Body bytes buffered ahead of the reader; the transfer pauses beyond this.
constexpr size_t kBodyBufferLimit = 64 * 1024;
// Compressed bytes taken from the transfer per decoding step.
constexpr size_t kEncodedChunk = 16 * 1024;
// After a compressed stream has ended, this much of what follows is read
// and dropped so the connection can be reused; a body with more is cut.
constexpr size_t kMaxTrailingBytes = 64 * 1024;
// How often a wait wakes up to check the idle limit.
constexpr int kPollIntervalMs = 1000;

using SteadyClock = std::chrono::steady_clock;

std::once_flag g_globalInit;

// What a session shares with its requests and with the threads that abort
// them. Lives as long as the longest of those.
struct SessionShared {
  std::mutex mutex;
  // Replaced and freed only by the worker, with `mutex` held; the worker
  // uses it without the lock, other threads only wake it, with the lock.
  CURLM* multi = nullptr;
  HttpRequest* current = nullptr;  // guarded by mutex
  std::string connectedHost;       // guarded by mutex
};

struct UrlParts {
  std::string host;
  std::string port;
  std::string path;
};

// Splits an http URL with libcurl's own parser, so the host and port are the
// ones the transfer will use.
bool SplitHttpUrl(const std::string& url, UrlParts& out) {
  CURLU* handle = curl_url();
  if (handle == nullptr) return false;
  bool ok = curl_url_set(handle, CURLUPART_URL, url.c_str(), CURLU_PATH_AS_IS) == CURLUE_OK;
  auto get = [&](CURLUPart part, unsigned flags, std::string& value) {
    char* text = nullptr;
    if (!ok || curl_url_get(handle, part, &text, flags) != CURLUE_OK) {
      ok = false;
      return;
    }
    value = text;
    curl_free(text);
  };
  std::string scheme;
  get(CURLUPART_SCHEME, 0, scheme);
  get(CURLUPART_HOST, 0, out.host);
  get(CURLUPART_PORT, CURLU_DEFAULT_PORT, out.port);
  get(CURLUPART_PATH, 0, out.path);
  curl_url_cleanup(handle);
  return ok && (EqualsNoCase(scheme, "http") || EqualsNoCase(scheme, "https")) && !out.host.empty();
}

// libcurl's results that mean the peer's certificate was not accepted.
bool IsCertificateFailure(CURLcode code) {
  switch (code) {
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
      return true;
    default:
      return false;
  }
}

// The CA bundle the curl command would use: CURL_CA_BUNDLE, then
// SSL_CERT_FILE; empty for the system's store.
std::string CaBundleFromEnvironment() {
  for (const char* name : {"CURL_CA_BUNDLE", "SSL_CERT_FILE"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] != '\0') return value;
  }
  return std::string();
}

CURLM* NewMulti() {
  CURLM* multi = curl_multi_init();
  // One connection at a time: the cache never keeps a second host's.
  if (multi != nullptr) curl_multi_setopt(multi, CURLMOPT_MAXCONNECTS, 1L);
  return multi;
}

}  // namespace

void HttpGlobalInit() {
  std::call_once(g_globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool ParseHttpDateSeconds(std::string_view text, int64_t& seconds) {
  const std::string copy(text);
  const time_t value = curl_getdate(copy.c_str(), nullptr);
  if (value == -1) return false;
  seconds = static_cast<int64_t>(value);
  return true;
}

// ---------------------------------------------------------------------------

struct HttpSession::Impl {
  HttpSessionOptions options;
  std::shared_ptr<SessionShared> shared = std::make_shared<SessionShared>();
  CURLSH* share = nullptr;
  std::string boundKey;  // "host:port" of the kept connection; worker only

  // Replaces the multi handle, which closes every connection it kept.
  // No easy handle may be attached.
  void ResetMulti(const std::string& host) {
    CURLM* fresh = NewMulti();
    std::lock_guard<std::mutex> lock(shared->mutex);
    if (shared->multi != nullptr) curl_multi_cleanup(shared->multi);
    shared->multi = fresh;
    shared->connectedHost = host;
  }

  void DropConnection() {
    boundKey.clear();
    ResetMulti(std::string());
  }
};

struct HttpRequest::Impl {
  enum class Phase { kNew, kSending, kBody, kEnded };

  std::shared_ptr<SessionShared> shared;
  HttpSession::Impl* session = nullptr;  // null once closed by the session
  std::string url;
  std::vector<HttpHeaderLine> requestHeaders;

  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  bool attached = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  Phase phase = Phase::kNew;
  std::atomic<bool> aborted{false};
  bool failed = false;
  std::string errorText;
  bool done = false;  // libcurl reported the transfer finished
  bool certificateFailed = false;
  bool decodingFailed = false;  // the body was not valid for its coding
  CURLcode result = CURLE_OK;
  SteadyClock::time_point lastByte;

  // Response headers: the block being received, then the final one.
  size_t headerBytes = 0;
  bool headerOverflow = false;
  bool badStatusLine = false;
  bool inBlock = false;
  int blockStatus = 0;
  std::string blockReason;
  std::string blockRaw;
  std::vector<HttpHeaderLine> blockHeaders;
  bool headersComplete = false;
  int statusCode = 0;
  std::string statusText;
  std::string rawHeaders;
  std::vector<HttpHeaderLine> headers;

  // Body bytes received and not yet read: body[bodyOffset..].
  std::string body;
  size_t bodyOffset = 0;
  bool paused = false;

  // A compressed body: the decoder, and encoded bytes taken from `body`
  // and not yet decoded (encoded[encodedOffset..]).
  ContentCoding coding = ContentCoding::kIdentity;
  std::unique_ptr<ContentDecoder> decoder;
  std::string encoded;
  size_t encodedOffset = 0;

  size_t Buffered() const { return body.size() - bodyOffset; }

  static size_t OnHeader(char* data, size_t size, size_t count, void* user);
  static size_t OnBody(char* data, size_t size, size_t count, void* user);

  bool SetUpEasy(CURLSH* share, const HttpSessionOptions& options);
  int ReadRaw(char* buffer, int max);
  int ReadDecoded(char* buffer, int max);
  void FailBody(std::string text);
  void Pump();
  bool Wait(SteadyClock::time_point waitStart, int idleTimeoutSeconds);
  void Detach();
  void End(bool failure, std::string text);
  void Close();
};

size_t HttpRequest::Impl::OnHeader(char* data, size_t size, size_t count, void* user) {
  auto& r = *static_cast<Impl*>(user);
  const size_t n = size * count;
  r.lastByte = SteadyClock::now();
  r.headerBytes += n;
  if (r.headerBytes > kMaxHeaderBytes) {
    r.headerOverflow = true;
    return 0;
  }
  if (r.headersComplete) return n;  // trailers after a chunked body
  const std::string_view line(data, n);
  if (!r.inBlock) {
    if (!ParseStatusLine(line, r.blockStatus, r.blockReason)) {
      r.badStatusLine = true;
      return 0;
    }
    r.inBlock = true;
    r.blockRaw.assign(line);
    r.blockHeaders.clear();
    return n;
  }
  r.blockRaw.append(line);
  if (line == "\r\n" || line == "\n") {
    r.inBlock = false;
    if (r.blockStatus >= 200) {  // 1xx blocks are interim
      r.statusCode = r.blockStatus;
      r.statusText = std::move(r.blockReason);
      r.rawHeaders = std::move(r.blockRaw);
      r.headers = std::move(r.blockHeaders);
      r.headersComplete = true;
    }
    return n;
  }
  HttpHeaderLine header;
  if (ParseResponseHeader(line, header)) r.blockHeaders.push_back(std::move(header));
  return n;
}

size_t HttpRequest::Impl::OnBody(char* data, size_t size, size_t count, void* user) {
  auto& r = *static_cast<Impl*>(user);
  const size_t n = size * count;
  if (r.Buffered() >= kBodyBufferLimit) {
    // libcurl keeps these bytes and offers them again after the unpause.
    r.paused = true;
    return CURL_WRITEFUNC_PAUSE;
  }
  r.lastByte = SteadyClock::now();
  r.body.append(data, n);
  return n;
}

bool HttpRequest::Impl::SetUpEasy(CURLSH* share, const HttpSessionOptions& options) {
  easy = curl_easy_init();
  if (easy == nullptr) return false;
  for (const HttpHeaderLine& line : requestHeaders) {
    // "Name:" would make libcurl drop the header; "Name;" sends it empty.
    const std::string text = line.value.empty() ? line.name + ";" : line.name + ": " + line.value;
    curl_slist* grown = curl_slist_append(headerList, text.c_str());
    if (grown == nullptr) return false;
    headerList = grown;
  }
  if (options.requestCompression) {
    const std::string text = "Accept-Encoding: " + std::string(SupportedContentCodings());
    curl_slist* grown = curl_slist_append(headerList, text.c_str());
    if (grown == nullptr) return false;
    headerList = grown;
  }
  std::string proxy = options.proxy;
  if (!proxy.empty() && proxy.find("://") == std::string::npos) proxy = "http://" + proxy;

  bool ok = true;
  auto set = [&](CURLoption option, auto value) {
    ok = ok && curl_easy_setopt(easy, option, value) == CURLE_OK;
  };
  set(CURLOPT_URL, url.c_str());
  set(CURLOPT_PROTOCOLS_STR, "http,https");
  set(CURLOPT_SSL_VERIFYPEER, options.verifyCertificates ? 1L : 0L);
  set(CURLOPT_SSL_VERIFYHOST, options.verifyCertificates ? 2L : 0L);
  if (!options.caBundle.empty()) set(CURLOPT_CAINFO, options.caBundle.c_str());
  set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  set(CURLOPT_PATH_AS_IS, 1L);
  set(CURLOPT_FOLLOWLOCATION, 0L);
  // Bodies are decoded by ContentDecoder, step by step as they are read, so
  // that a decompression bomb is cut by the reader's cap, not libcurl's
  // buffers.
  set(CURLOPT_HTTP_CONTENT_DECODING, 0L);
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeoutMs));
  set(CURLOPT_TCP_KEEPALIVE, 1L);
  set(CURLOPT_PROXY, proxy.c_str());  // "" also ignores the environment's proxy
  set(CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_HTTP));
  set(CURLOPT_PROXYPORT, 80L);  // used when the proxy names no port
  // https goes through the proxy in a CONNECT tunnel; the proxy's own
  // answer to CONNECT is not the response.
  set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  set(CURLOPT_SHARE, share);
  set(CURLOPT_COOKIEFILE, "");  // cookie engine on, reading no file
  set(CURLOPT_HTTPHEADER, headerList);
  set(CURLOPT_HEADERFUNCTION, &Impl::OnHeader);
  set(CURLOPT_HEADERDATA, this);
  set(CURLOPT_WRITEFUNCTION, &Impl::OnBody);
  set(CURLOPT_WRITEDATA, this);
  set(CURLOPT_ERRORBUFFER, errorBuffer);
  return ok;
}

void HttpRequest::Impl::Pump() {
  int running = 0;
  const CURLMcode code = curl_multi_perform(shared->multi, &running);
  if (code != CURLM_OK && code != CURLM_CALL_MULTI_PERFORM) {
    done = true;
    result = CURLE_FAILED_INIT;
    errorText = curl_multi_strerror(code);
  }
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(shared->multi, &left)) {
    if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
      done = true;
      result = message->data.result;
    }
  }
}

// Waits for network activity, a wakeup or the poll interval. False when the
// idle limit has passed without a byte.
bool HttpRequest::Impl::Wait(SteadyClock::time_point waitStart, int idleTimeoutSeconds) {
  if (idleTimeoutSeconds > 0 && SteadyClock::now() - std::max(waitStart, lastByte) >=
                                    std::chrono::seconds(idleTimeoutSeconds)) {
    return false;
  }
  curl_multi_poll(shared->multi, nullptr, 0, kPollIntervalMs, nullptr);
  return true;
}

void HttpRequest::Impl::Detach() {
  if (attached) {
    curl_multi_remove_handle(shared->multi, easy);
    attached = false;
  }
}

void HttpRequest::Impl::End(bool failure, std::string text) {
  Detach();
  phase = Phase::kEnded;
  if (failure) {
    failed = true;
    if (errorText.empty()) errorText = std::move(text);
  }
}

// Closes the request for good and lets go of every libcurl object, so the
// session can free its handles.
void HttpRequest::Impl::Close() {
  if (phase != Phase::kEnded) End(true, "request closed");
  if (easy != nullptr) curl_easy_cleanup(easy);
  easy = nullptr;
  curl_slist_free_all(headerList);
  headerList = nullptr;
  session = nullptr;
}

// ---------------------------------------------------------------------------

HttpSession::HttpSession(HttpSessionOptions options) : m_impl(std::make_unique<Impl>()) {
  HttpGlobalInit();
  m_impl->options = std::move(options);
  if (m_impl->options.caBundle.empty()) m_impl->options.caBundle = CaBundleFromEnvironment();
  m_impl->share = curl_share_init();
  if (m_impl->share != nullptr) {
    curl_share_setopt(m_impl->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    // A connection to a host seen before resumes its TLS session instead of
    // a full handshake.
    curl_share_setopt(m_impl->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
  }
  m_impl->ResetMulti(std::string());
}

HttpSession::~HttpSession() {
  HttpRequest* current = nullptr;
  {
    std::lock_guard<std::mutex> lock(m_impl->shared->mutex);
    current = std::exchange(m_impl->shared->current, nullptr);
  }
  if (current != nullptr) current->m_impl->Close();
  {
    std::lock_guard<std::mutex> lock(m_impl->shared->mutex);
    if (m_impl->shared->multi != nullptr) curl_multi_cleanup(m_impl->shared->multi);
    m_impl->shared->multi = nullptr;
    m_impl->shared->connectedHost.clear();
  }
  if (m_impl->share != nullptr) curl_share_cleanup(m_impl->share);
}

bool HttpSession::SetCookie(std::string_view url, std::string_view data) {
  UrlParts parts;
  CookieSpec cookie;
  if (m_impl->share == nullptr || !SplitHttpUrl(EncodeRequestTarget(url), parts) ||
      !ParseCookieData(data, parts.path, cookie)) {
    return false;
  }
  // A Netscape cookie-file line: the "FALSE" after the host makes it a
  // host-only cookie, never sent to another host or a subdomain.
  const std::string line =
      parts.host + "\tFALSE\t" + cookie.path + "\tFALSE\t0\t" + cookie.name + "\t" + cookie.value;
  CURL* easy = curl_easy_init();
  if (easy == nullptr) return false;
  bool stored = false;
  if (curl_easy_setopt(easy, CURLOPT_SHARE, m_impl->share) == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_COOKIELIST, line.c_str()) == CURLE_OK) {
    // libcurl ignores a line it cannot use; look for the cookie to know.
    curl_slist* cookies = nullptr;
    if (curl_easy_getinfo(easy, CURLINFO_COOKIELIST, &cookies) == CURLE_OK) {
      const std::string tail = "\t" + cookie.name + "\t" + cookie.value;
      for (curl_slist* item = cookies; item != nullptr; item = item->next) {
        const std::string_view text(item->data);
        if (text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail &&
            EqualsNoCase(text.substr(0, parts.host.size() + 1), parts.host + "\t")) {
          stored = true;
        }
      }
      curl_slist_free_all(cookies);
    }
  }
  curl_easy_cleanup(easy);
  return stored;
}

std::unique_ptr<HttpRequest> HttpSession::OpenRequest(std::string_view url,
                                                      std::string_view headers) {
  auto impl = std::make_unique<HttpRequest::Impl>();
  impl->shared = m_impl->shared;
  impl->session = m_impl.get();
  impl->url = EncodeRequestTarget(url);
  impl->requestHeaders = ParseHeaderBlock(headers);
  std::unique_ptr<HttpRequest> request(new HttpRequest(std::move(impl)));

  HttpRequest* previous = nullptr;
  {
    std::lock_guard<std::mutex> lock(m_impl->shared->mutex);
    previous = std::exchange(m_impl->shared->current, request.get());
  }
  if (previous != nullptr) previous->m_impl->Close();
  return request;
}

void HttpSession::AbortCurrent() {
  std::lock_guard<std::mutex> lock(m_impl->shared->mutex);
  if (m_impl->shared->current == nullptr) return;
  m_impl->shared->current->m_impl->aborted = true;
  if (m_impl->shared->multi != nullptr) curl_multi_wakeup(m_impl->shared->multi);
}

void HttpSession::CloseConnection() {
  HttpRequest* current = nullptr;
  {
    std::lock_guard<std::mutex> lock(m_impl->shared->mutex);
    current = m_impl->shared->current;
  }
  // A transfer cannot outlive the multi handle it runs in.
  if (current != nullptr && current->m_impl->attached) {
    current->m_impl->End(true, "connection closed");
  }
  m_impl->DropConnection();
}

std::string HttpSession::ConnectedHost() const {
  std::lock_guard<std::mutex> lock(m_impl->shared->mutex);
  return m_impl->shared->connectedHost;
}

// ---------------------------------------------------------------------------

HttpRequest::HttpRequest(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

HttpRequest::~HttpRequest() {
  {
    std::lock_guard<std::mutex> lock(m_impl->shared->mutex);
    if (m_impl->shared->current == this) m_impl->shared->current = nullptr;
  }
  m_impl->Close();
}

bool HttpRequest::Send() {
  Impl& r = *m_impl;
  if (r.phase != Impl::Phase::kNew) return false;
  r.phase = Impl::Phase::kSending;
  HttpSession::Impl* session = r.session;
  UrlParts parts;
  if (session == nullptr || r.aborted) {
    r.End(true, r.aborted ? "aborted" : "request closed");
    return false;
  }
  if (!SplitHttpUrl(r.url, parts)) {
    r.End(true, "unusable URL");
    return false;
  }
  if (!r.SetUpEasy(session->share, session->options)) {
    r.End(true, "cannot set up the transfer");
    return false;
  }
  const std::string key = parts.host + ":" + parts.port;
  if (key != session->boundKey) {
    session->ResetMulti(parts.host);
    session->boundKey = key;
  }
  if (r.shared->multi == nullptr || curl_multi_add_handle(r.shared->multi, r.easy) != CURLM_OK) {
    r.End(true, "cannot start the transfer");
    return false;
  }
  r.attached = true;

  const auto waitStart = SteadyClock::now();
  bool ok = false;
  std::string failure;
  while (true) {
    if (r.aborted) {
      failure = "aborted";
      break;
    }
    r.Pump();
    if (r.headersComplete) {
      ok = true;
      break;
    }
    if (r.done) {
      r.certificateFailed = IsCertificateFailure(r.result);
      failure = r.headerOverflow           ? "response header too large"
                : r.badStatusLine          ? "malformed status line"
                : r.errorBuffer[0] != '\0' ? std::string(r.errorBuffer)
                                           : std::string(curl_easy_strerror(r.result));
      break;
    }
    if (!r.Wait(waitStart, session->options.idleTimeoutSeconds)) {
      failure = "no response";
      break;
    }
  }
  if (ok) {
    r.phase = Impl::Phase::kBody;
    r.coding = ParseContentCoding(Header("Content-Encoding"));
    if (r.coding != ContentCoding::kIdentity && r.coding != ContentCoding::kUnsupported) {
      r.decoder = std::make_unique<ContentDecoder>(r.coding);
    }
    return true;
  }
  r.End(true, std::move(failure));
  // What state the connection is in is unknown; start afresh next time.
  session->DropConnection();
  return false;
}

// The body as the server sent it.
int HttpRequest::Impl::ReadRaw(char* buffer, int max) {
  Impl& r = *this;
  if (r.phase != Impl::Phase::kBody || buffer == nullptr || max <= 0) return 0;
  const int idleTimeoutSeconds = r.session != nullptr ? r.session->options.idleTimeoutSeconds : 0;
  const auto waitStart = SteadyClock::now();
  while (true) {
    if (r.aborted) {
      r.End(true, "aborted");
      return 0;
    }
    if (r.Buffered() > 0) {
      const size_t count = std::min(r.Buffered(), static_cast<size_t>(max));
      std::memcpy(buffer, r.body.data() + r.bodyOffset, count);
      r.bodyOffset += count;
      if (r.bodyOffset == r.body.size()) {
        r.body.clear();
        r.bodyOffset = 0;
      } else if (r.bodyOffset >= kBodyBufferLimit) {
        r.body.erase(0, r.bodyOffset);
        r.bodyOffset = 0;
      }
      if (r.paused && r.Buffered() < kBodyBufferLimit) {
        // May deliver data to OnBody before it returns.
        r.paused = false;
        curl_easy_pause(r.easy, CURLPAUSE_CONT);
      }
      return static_cast<int>(count);
    }
    if (r.done) {
      const bool clean = r.result == CURLE_OK;
      r.End(!clean, clean                      ? std::string()
                    : r.errorBuffer[0] != '\0' ? std::string(r.errorBuffer)
                                               : std::string(curl_easy_strerror(r.result)));
      return 0;
    }
    r.Pump();
    if (r.Buffered() > 0 || r.done) continue;
    if (!r.Wait(waitStart, idleTimeoutSeconds)) {
      r.End(true, "no data received");
      return 0;
    }
  }
}

void HttpRequest::Impl::FailBody(std::string text) {
  if (!aborted) decodingFailed = true;
  if (phase != Phase::kEnded) {
    End(true, std::move(text));
  } else if (!failed) {
    failed = true;
    errorText = std::move(text);
  }
}

// The body with its Content-Encoding undone. A stream that stops before its
// end, or bytes that are not of the announced coding, fail the body.
int HttpRequest::Impl::ReadDecoded(char* buffer, int max) {
  while (true) {
    if (aborted) {
      FailBody("aborted");
      return 0;
    }
    size_t used = 0;
    const size_t produced =
        decoder->Decode(encoded.data() + encodedOffset, encoded.size() - encodedOffset, used,
                        buffer, static_cast<size_t>(max));
    encodedOffset += used;
    if (decoder->Failed()) {
      FailBody("the body is not valid for its Content-Encoding");
      return 0;
    }
    if (produced > 0) return static_cast<int>(produced);
    if (decoder->Finished() && encodedOffset == encoded.size()) {
      // The stream ended with the bytes at hand; a gzip body may still go
      // on with another member in the next read.
      encoded.resize(kEncodedChunk);
      const int n = ReadRaw(encoded.data(), static_cast<int>(encoded.size()));
      encoded.resize(n > 0 ? static_cast<size_t>(n) : 0);
      encodedOffset = 0;
      if (n <= 0) return 0;
      continue;
    }
    if (decoder->Finished()) {
      // Read what follows the stream, so a clean end leaves the connection
      // reusable; more than a little means the body is not what it claims.
      size_t trailing = encoded.size() - encodedOffset;
      char scratch[4096];
      int n = 0;
      while (trailing <= kMaxTrailingBytes && (n = ReadRaw(scratch, sizeof scratch)) > 0) {
        trailing += static_cast<size_t>(n);
      }
      if (trailing > kMaxTrailingBytes) FailBody("data after the end of the compressed body");
      return 0;
    }
    if (used == 0 && encodedOffset < encoded.size()) {
      FailBody("the compressed body cannot be decoded");
      return 0;
    }
    if (encodedOffset < encoded.size()) continue;
    encoded.resize(kEncodedChunk);
    const int n = ReadRaw(encoded.data(), static_cast<int>(encoded.size()));
    encoded.resize(n > 0 ? static_cast<size_t>(n) : 0);
    encodedOffset = 0;
    if (n <= 0) {
      if (!failed) FailBody("the compressed body was cut short");
      return 0;
    }
  }
}

int HttpRequest::ReadChunk(char* buffer, int max) {
  Impl& r = *m_impl;
  if (buffer == nullptr || max <= 0) return 0;
  // Decoding goes on after the transfer has ended, until the encoded bytes
  // already received are used up.
  if (r.decoder) return r.failed ? 0 : r.ReadDecoded(buffer, max);
  if (r.phase == Impl::Phase::kBody && r.coding == ContentCoding::kUnsupported) {
    r.FailBody("unsupported Content-Encoding: " + Header("Content-Encoding"));
    return 0;
  }
  return r.ReadRaw(buffer, max);
}

void HttpRequest::Abort() {
  m_impl->aborted = true;
  std::lock_guard<std::mutex> lock(m_impl->shared->mutex);
  if (m_impl->shared->multi != nullptr) curl_multi_wakeup(m_impl->shared->multi);
}

bool HttpRequest::Failed() const {
  return m_impl->failed || (m_impl->aborted && m_impl->phase != Impl::Phase::kEnded);
}
const std::string& HttpRequest::ErrorText() const { return m_impl->errorText; }
int HttpRequest::StatusCode() const { return m_impl->statusCode; }
const std::string& HttpRequest::StatusText() const { return m_impl->statusText; }
const std::string& HttpRequest::RawHeaders() const { return m_impl->rawHeaders; }

std::string HttpRequest::Header(std::string_view name) const {
  for (const HttpHeaderLine& line : m_impl->headers) {
    if (EqualsNoCase(line.name, name)) return line.value;
  }
  return std::string();
}

bool HttpRequest::CertificateFailed() const { return m_impl->certificateFailed; }
bool HttpRequest::DecodingFailed() const { return m_impl->decodingFailed; }

int64_t HttpRequest::ContentLength() const {
  // The length of a compressed body says nothing of its decoded size.
  if (m_impl->coding != ContentCoding::kIdentity) return -1;
  const std::string text = Header("Content-Length");
  if (text.empty() || text.size() > 18) return -1;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

bool HttpRequest::LastModified(CalendarTime& utc) const {
  const std::string text = Header("Last-Modified");
  return !text.empty() && ParseHttpDate(text, utc);
}

}  // namespace platform
