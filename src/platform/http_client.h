// The HTTP client of the crawl: one session per crawl, one request per
// attempt, http and https.
//
// https is verified against the system's trust store, or the CA bundle the
// options (or CURL_CA_BUNDLE, then SSL_CERT_FILE) name, unless the options
// turn verification off. TLS sessions are remembered for the whole session,
// so reconnecting to a host resumes instead of a full handshake.
//
// A session keeps one connection, to the host (and port) of the last request
// that got a response, and reuses it for the next request to the same place;
// a request to another host drops it first, so a crawl never holds more than
// one connection. Requests carry exactly the headers the caller gives (no
// automatic redirects, no cache), plus Accept-Encoding when the options ask
// for compression. The body is handed out as the resource itself: chunked
// framing removed and a gzip, deflate or br Content-Encoding undone (asked
// for or not); any other coding fails the body.
// Cookies the caller registers, and those servers set, are kept for the
// session and sent by the usual host and path rules.
//
// Threads: a session and its requests are used by one thread at a time (the
// worker). The exceptions are HttpSession::AbortCurrent(), which any thread
// may call at any time while the session exists, and HttpRequest::Abort(),
// which any thread may call while the request exists. Other threads should
// prefer AbortCurrent(): it cannot reach a request that is being destroyed.
//
// Failure: nothing here throws. A send that cannot complete returns false; a
// body read that cannot continue returns 0 and Failed() tells it apart from
// the clean end of the body.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace platform {

struct HttpSessionOptions {
  // Empty: connect directly (proxy variables of the environment are not
  // used). Otherwise an HTTP proxy as "host" (port 80) or "host:port".
  std::string proxy;
  int connectTimeoutMs = 6000;
  // A send or body read that receives no byte at all for this long fails.
  // Far longer than any stall rule of the crawl, so it only frees a worker
  // stuck on a dead connection. 0 disables it.
  int idleTimeoutSeconds = 600;
  // Check the server's certificate and name (https).
  bool verifyCertificates = true;
  // A PEM file of trusted CAs; empty: CURL_CA_BUNDLE, then SSL_CERT_FILE,
  // then the system's store.
  std::string caBundle;
  // Send "Accept-Encoding" with the codings the client undoes.
  bool requestCompression = false;
};

// Initialises libcurl for the process; idempotent and thread-safe. Called by
// the first session; the program may call it early from main().
void HttpGlobalInit();

class HttpRequest;

class HttpSession {
 public:
  explicit HttpSession(HttpSessionOptions options = {});
  // Any request still open is closed (it then fails); requests must not be
  // used after their session is gone, apart from being destroyed.
  ~HttpSession();
  HttpSession(const HttpSession&) = delete;
  HttpSession& operator=(const HttpSession&) = delete;

  // Registers a cookie for `url` (an http URL with a host): the first
  // "name=value" of `data` is sent to that host only (never to another host
  // or a subdomain) for paths under the URL's directory, or under a
  // "path=/..." given in `data`. False when the URL or the data is unusable.
  bool SetCookie(std::string_view url, std::string_view data);

  // A new request for `url` with the header block `headers` ("Name: value"
  // lines separated by "\r\n"). The request becomes the session's current
  // one; a previous request that is still open is closed first and fails.
  // Nothing goes on the network until Send().
  std::unique_ptr<HttpRequest> OpenRequest(std::string_view url, std::string_view headers);

  // Aborts the current request, if any (see HttpRequest::Abort). Any thread.
  void AbortCurrent();

  // Drops the kept connection; the next request connects afresh. A request
  // still transferring is closed and fails. The session does this itself
  // after a failed send. Worker thread.
  void CloseConnection();

  // The host name (without port) of the kept connection; empty when none.
  std::string ConnectedHost() const;

 private:
  friend class HttpRequest;
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

class HttpRequest {
 public:
  ~HttpRequest();
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  // Sends the GET request and waits for the final response's headers (an
  // interim 1xx response is skipped). True when a valid response arrived,
  // whatever its status. False when the URL is unusable, the connection
  // fails or times out, the status line is malformed, the headers exceed
  // 256 KB, nothing arrives for the idle timeout, or Abort() was called.
  // Only the first call sends; later calls return false.
  bool Send();

  // After a successful Send().
  int StatusCode() const;
  const std::string& StatusText() const;  // the status line after its second space
  // The first header of that name (ASCII case-insensitive), blanks around
  // the value removed; empty when absent.
  std::string Header(std::string_view name) const;
  std::string Location() const { return Header("Location"); }
  std::string ContentType() const { return Header("Content-Type"); }
  // Content-Length as a number; -1 when absent or not a number, and for a
  // compressed body (whose decoded size is not known before it is read).
  int64_t ContentLength() const;
  // Last-Modified as UTC calendar fields; false when absent or not a date.
  bool LastModified(CalendarTime& utc) const;
  // The final response's header block as received: status line, header
  // lines and the empty line, each ended as the server ended it.
  const std::string& RawHeaders() const;

  // Copies up to `max` body bytes into `buffer` and returns the count,
  // waiting for data if none is buffered. Returns 0 at the end of the body
  // and on any failure (connection lost, idle timeout, Abort(), no
  // successful Send(), a compressed body cut short or not of its coding);
  // Failed() then tells which. A compressed body is decoded only as far as
  // the reader asks, so the reader's own size cap bounds it.
  int ReadChunk(char* buffer, int max);
  // True once a send or a body read failed or the request was aborted;
  // false while the body is still coming and after it ended cleanly.
  bool Failed() const;
  // A short English description of the failure, for logs; empty if none.
  // For a certificate failure, libcurl's reason.
  const std::string& ErrorText() const;
  // True when Send() failed because the server's certificate was refused
  // (untrusted, expired, or for another name).
  bool CertificateFailed() const;
  // True when the body's Content-Encoding could not be undone: an unknown
  // coding, bytes not of the announced coding, or a compressed stream that
  // stopped before its end although the transfer itself ended cleanly.
  bool DecodingFailed() const;

  // Makes a blocked Send() or ReadChunk() return failure at once, and every
  // later call on this request fail. Safe from any thread, at any time, any
  // number of times, while this object exists.
  void Abort();

 private:
  friend class HttpSession;
  struct Impl;
  explicit HttpRequest(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> m_impl;
};

}  // namespace platform
