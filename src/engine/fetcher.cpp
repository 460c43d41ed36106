#include "engine/fetcher.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <vector>

#include "base/file_helpers.h"
#include "base/mem_buffer.h"
#include "base/text_helpers.h"
#include "engine/admission.h"
#include "engine/chunk_source.h"
#include "engine/error_record.h"
#include "engine/excluded_links.h"
#include "engine/page_storage.h"
#include "platform/fs.h"
#include "platform/http_date.h"
#include "web/link_normaliser.h"
#include "web/local_path.h"
#include "web/page_charset.h"
#include "web/page_processor.h"
#include "web/page_title.h"
#include "web/served_kind.h"
#include "web/url_model.h"
#include "web/url_scheme.h"
#include "web/url_split.h"

namespace {

constexpr int kServiceUnavailableDelayMs = 5000;
// The most a page body may hold in memory before it counts as oversized.
constexpr int64_t kMaxPageBytes = 256 * 1024 * 1024;

// Texts shown or recorded by the fetcher (code page 932).
const char kNoResponse[] = "No Response";
const char kNotModified[] = "\x96\xa2\x8d\x58\x90\x56";  // 未更新
// 取得サイズ下限以下
const char kBelowLowerLimit[] =
    "\x8e\xe6\x93\xbe\x83\x54\x83\x43\x83\x59\x89\xba\x8c\xc0\x88\xc8\x89\xba";
// 取得サイズ上限以上
const char kAboveUpperLimit[] =
    "\x8e\xe6\x93\xbe\x83\x54\x83\x43\x83\x59\x8f\xe3\x8c\xc0\x88\xc8\x8f\xe3";
// ページが256MBを超えました: a page is held in memory whole, up to this cap.
const char kPageTooLarge[] =
    "\x83\x79\x81\x5b\x83\x57\x82\xaa\x32\x35\x36\x4d\x42\x82\xf0\x92\xb4\x82\xa6\x82\xdc\x82\xb5"
    "\x82\xbd";
// ファイルサイズが上限を超えました: a streamed file past the largest size kept.
const char kFileTooLarge[] =
    "\x83\x74\x83\x40\x83\x43\x83\x8b\x83\x54\x83\x43\x83\x59\x82\xaa\x8f\xe3\x8c\xc0\x82\xf0\x92"
    "\xb4\x82\xa6\x82\xdc\x82\xb5\x82\xbd";
// 転送が止まりました: a URL whose transfer stalled more often than the retries allow.
const char kStalled[] = "\x93\x5d\x91\x97\x82\xaa\x8e\x7e\x82\xdc\x82\xe8\x82\xdc\x82\xb5\x82\xbd";
// 読み込みエラー: a local copy confirmed unchanged that cannot be read back.
const char kReadError[] = "\x93\xc7\x82\xdd\x8d\x9e\x82\xdd\x83\x47\x83\x89\x81\x5b";
// 証明書エラー
const char kCertificateError[] = "\x8f\xd8\x96\xbe\x8f\x91\x83\x47\x83\x89\x81\x5b";
const char kSkipped[] =
    "\x94\xf2\x82\xce\x82\xb3\x82\xea\x82\xdc\x82\xb5\x82\xbd";  // 飛ばされました
// Cookieの作成に失敗しました
const char kCookieFailed[] =
    "Cookie\x82\xcc\x8d\xec\x90\xac\x82\xc9\x8e\xb8\x94\x73\x82\xb5\x82\xdc\x82\xb5\x82\xbd";

// The realm of a Basic challenge: the text between the first two double
// quotes of the WWW-Authenticate value (from its start when there is no
// quote, to its end when there is no second one).
std::string ChallengeRealm(const std::string& challenge) {
  const size_t open = challenge.find('"');
  const size_t from = open == std::string::npos ? 0 : open + 1;
  const size_t close = challenge.find('"', from);
  return challenge.substr(from, close == std::string::npos ? std::string::npos : close - from);
}

// The redirect statuses: 301 and 302 as always, and 303, 307 and 308 that
// today's servers send in their place.
bool IsRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// How many redirects a start URL may take before it counts as an error.
constexpr size_t kMaxStartRedirects = 10;
const char kRedirectLoop[] = "Redirect Loop";
const char kDecodingError[] = "Content-Encoding Error";
const char kTooManyRedirects[] = "Too Many Redirects";

bool IsWebUrlWithDottedHost(const std::string& url) {
  if (!IsWebUrl(url)) return false;
  return SplitUrl(url).host.find('.') != std::string::npos;
}

}  // namespace

// The body of the open request, 2048 bytes at a time, with the progress
// display and the stall clock kept up to date.
// A body longer than `limit` bytes is cut there and reported as oversized:
// a server that never stops sending keeps the stall timer quiet, so without
// a limit it would fill the memory or the disk.
class Fetcher::BodySource : public ChunkSource {
 public:
  BodySource(Fetcher& fetcher, platform::HttpRequest* request, int64_t limit)
      : m_fetcher(fetcher), m_request(request), m_limit(limit) {}

  int ReadChunk(char* buffer, int max) override {
    if (!m_request || m_oversized) return 0;
    const int n = m_request->ReadChunk(buffer, max < kChunkSize ? max : kChunkSize);
    if (n <= 0) {
      // A clean end of the body, or a transfer that broke off (short body,
      // reset connection, bad chunk framing, Abort).
      m_failed = m_request->Failed();
      return 0;
    }
    CrawlJob& job = m_fetcher.m_job;
    if (static_cast<int64_t>(job.bytesReceived) + n > m_limit) {
      m_oversized = true;
      return 0;
    }
    job.bytesReceived += n;
    m_fetcher.ShowBytes();
    job.lastActivity = m_fetcher.m_clock.NowSeconds();
    return n;
  }

  bool oversized() const { return m_oversized; }
  bool failed() const { return m_failed; }
  bool Cut() const override { return m_failed || m_oversized; }

 private:
  Fetcher& m_fetcher;
  platform::HttpRequest* m_request;
  int64_t m_limit;
  bool m_oversized = false;
  bool m_failed = false;
};

Fetcher::Fetcher(CrawlJob& job, CrawlView& view, const platform::Clock& clock)
    : m_job(job), m_view(view), m_clock(clock) {}

Fetcher::~Fetcher() { CloseAll(); }

void Fetcher::OpenSession() {
  CloseAll();
  m_stallCounts.clear();
  const Settings& settings = m_job.settings;
  platform::HttpSessionOptions options;
  if (settings.b_useproxy) options.proxy = settings.s_proxyname;
  options.connectTimeoutMs = 6000;
  options.verifyCertificates = settings.b_NoCertCheck == 0;
  options.requestCompression = settings.b_Compress != 0;
  m_session = std::make_unique<platform::HttpSession>(options);
  if (settings.b_SendCookie &&
      !m_session->SetCookie(settings.s_Cookie_URL, settings.b_Cookie_Data)) {
    RecordError(m_job, m_view, "Error", settings.s_Cookie_URL, kCookieFailed);
  }
}

void Fetcher::CloseAll() {
  ReleaseRequest();
  if (m_session) m_session->CloseConnection();
  m_job.connectedServer.clear();
  m_session.reset();
}

void Fetcher::ReleaseRequest() {
  std::unique_ptr<platform::HttpRequest> released;
  {
    std::lock_guard<std::mutex> guard(m_requestMutex);
    released = std::move(m_request);
    m_stallPending = false;
    // A Skip or Re-get that came after this fetch was done with its
    // interruptions belongs to no URL any more.
    int state = m_job.crawlState;
    if (state == STATE_SKIP || state == STATE_REGET) m_job.crawlState = STATE_RUNNING;
  }
}

bool Fetcher::InterruptStalled(int state) {
  std::lock_guard<std::mutex> guard(m_requestMutex);
  if (!m_request || m_job.crawlState == STATE_STOP) return false;
  m_job.crawlState = state;
  m_stallPending = true;
  m_request->Abort();
  return true;
}

bool Fetcher::Interrupt(int state) {
  std::lock_guard<std::mutex> guard(m_requestMutex);
  if (state == STATE_STOP) {
    m_job.crawlState = STATE_STOP;
    if (m_request) m_request->Abort();
    return m_request != nullptr;
  }
  if (!m_request) return false;
  // A Stop already under way is not turned into a skip.
  if (m_job.crawlState == STATE_STOP) return true;
  m_job.crawlState = state;
  m_request->Abort();
  return true;
}

void Fetcher::ShowBytes() {
  char text[64];
  if (m_job.contentLength != 0) {
    std::snprintf(text, sizeof text, "%d/%d Bytes", m_job.bytesReceived.load(),
                  m_job.contentLength);
  } else {
    std::snprintf(text, sizeof text, "%d Bytes", m_job.bytesReceived.load());
  }
  m_view.SetProgressField(ProgressField::Bytes, text);
}

std::string Fetcher::ChooseUserAgent() {
  const Settings& settings = m_job.settings;
  // An empty list leaves nothing to choose from: use the fixed agent.
  if (settings.b_UARandom && !settings.l_UserAgentList.empty()) {
    const int n = static_cast<int>(settings.l_UserAgentList.size());
    return settings.l_UserAgentList[RandomBetween(0, n - 1)];
  }
  return settings.s_UserAgent;
}

bool Fetcher::SendGet(const std::string& url, const std::string& headers) {
  if (!m_session || !IsWebUrlWithDottedHost(url)) return false;
  m_job.lastActivity = m_clock.NowSeconds();
  m_job.transferActive = true;
  ++m_attemptSerial;
  platform::HttpRequest* request = nullptr;
  {
    std::lock_guard<std::mutex> guard(m_requestMutex);
    m_request = m_session->OpenRequest(url, headers);
    request = m_request.get();
    // A Stop that came before the request existed still ends this send.
    if (m_job.crawlState == STATE_STOP) request->Abort();
  }
  const bool sent = request->Send();
  m_job.connectedServer = m_session->ConnectedHost();
  m_job.transferActive = false;
  m_view.SetProgressField(ProgressField::Idle, "00:00");
  return sent;
}

bool Fetcher::FollowStartRedirect(std::vector<std::string>& chain) {
  CrawlJob& job = m_job;
  const std::string given = m_request->Location();
  std::string target = given;
  // Resolved against the URL that answered; only the web's schemes, and
  // only URLs a link could name, are followed.
  const size_t scheme = target.find("://");
  if ((scheme != std::string::npos && !IsWebUrl(target)) || !CheckLink(job, target)) {
    const std::string code =
        std::to_string(m_request->StatusCode()) + " " + m_request->StatusText();
    RecordError(job, m_view, code, job.current.url, given);
    return false;
  }
  // Kept as found, as an admitted URL is: the local path decodes it once.
  const std::string& next = target;
  if (std::find(chain.begin(), chain.end(), next) != chain.end()) {
    RecordError(job, m_view, kRedirectLoop, chain.front(), next);
    return false;
  }
  if (chain.size() > kMaxStartRedirects) {
    RecordError(job, m_view, kTooManyRedirects, chain.front(), next);
    return false;
  }
  chain.push_back(next);
  // The crawl's site is where the start URL ended up: its base, its start
  // directory and the page's own local file all come from the final URL.
  if (!PrepareBase(job, m_view, target)) return false;
  job.current.url = next;
  job.fetching.url = next;
  job.RememberStartUrl(next);
  job.localPath = UrlToLocalPath(next, job.saveDir, true, job.settings);
  job.server = SplitUrl(next).host;
  m_view.SetProgressField(ProgressField::Url, next);
  m_view.SetProgressField(ProgressField::Bytes, "Redirect - " + next);
  return true;
}

bool Fetcher::Fetch() {
  const Settings& settings = m_job.settings;
  CrawlJob& job = m_job;

  // 1-3: the request headers, in a fixed order, each sent even when empty.
  const std::string userAgent = ChooseUserAgent();
  if (settings.n_Referer == 0 || (settings.n_Referer == 2 && (job.fetching.flags & ENTRY_BASE))) {
    job.fetching.referrer = settings.s_Referer;
  }
  std::string headers =
      "Accept: " + settings.s_Accept + "\r\nAccept-Language: " + settings.s_AccLanguage +
      "\r\nUser-Agent: " + userAgent + "\r\nReferer: " + job.fetching.referrer + "\r\n";
  // 4: the local copy's time, for the server to answer 304 when unchanged.
  if (job.sendIfModifiedSince) {
    FileTime lastWrite = 0;
    if (GetFileTimes(job.localPath, nullptr, &lastWrite)) {
      const std::string date = platform::FormatHttpDate(lastWrite);
      if (!date.empty()) headers += "If-Modified-Since: " + date + "\r\n";
    }
  }
  // 5-6
  m_view.SetProgressField(ProgressField::Url, job.archivePrefix + job.fetching.url);
  m_view.SetProgressField(ProgressField::Bytes, "-");
  m_view.SetProgressField(ProgressField::UserAgent, userAgent);
  m_view.SetProgressField(ProgressField::Referer, job.fetching.referrer);
  job.server = SplitUrl(job.fetching.url).host;
  job.fetching.url = job.current.url;

  // 7: the attempt loop.
  const int retries = settings.n_RetryCnt;
  int retry = retries;
  bool authorised = false;
  int status = 0;
  // A start URL's redirects, followed to their end: the URLs requested so
  // far (a loop is recognised, never followed round again).
  std::vector<std::string> startChain{job.fetching.url};
  bool redirectRecorded = false;
  for (;;) {
    if (!authorised && job.settings.authScope.find(":/") != std::string::npos &&
        job.fetching.url.find(job.settings.authScope) != std::string::npos) {
      headers += "Authorization: Basic " +
                 Base64Encode(settings.s_AuthUser + ":" + settings.s_AuthPass) + "\r\n";
      authorised = true;
    }
    if (!SendGet(job.fetching.url, headers)) {
      job.transferActive = false;
      bool certificate = false;
      std::string reason;
      {
        std::lock_guard<std::mutex> guard(m_requestMutex);
        if (m_request) {
          certificate = m_request->CertificateFailed();
          reason = m_request->ErrorText();
        }
        m_request.reset();
      }
      if (m_session) m_session->CloseConnection();
      job.connectedServer.clear();
      if (job.crawlState == STATE_STOP) {
        // Stopped before an answer came (while sending, waiting for the
        // headers, or in the wait before a 503 retry or a redirect): the URL
        // was never tried, so it goes back to the queue for Resume.
        UrlEntry again = job.fetching;
        again.url = job.current.url;
        job.Push(false, again);
        return false;
      }
      if (certificate) {
        RecordError(job, m_view, kCertificateError, job.current.url, reason);
      } else {
        RecordError(job, m_view, kNoResponse, job.current.url, "");
      }
      // The interrupted send used up a Skip or a Re-get: neither may reach
      // the next URL.
      int state = job.crawlState;
      if (state == STATE_SKIP || state == STATE_REGET) job.crawlState = STATE_RUNNING;
      return false;
    }
    status = m_request->StatusCode();
    if (IsRedirect(status) && (job.fetching.flags & ENTRY_START) &&
        !m_request->Location().empty()) {
      if (FollowStartRedirect(startChain)) continue;
      redirectRecorded = true;
      break;
    }
    if (IsRedirect(status)) {
      std::string target = m_request->Location();
      if (!(job.fetching.flags & ENTRY_START) && !target.empty()) {
        if (target.find("://") == std::string::npos && !CheckLink(job, target)) break;
        bool hasPath = target.find('/', HostStart(target)) != std::string::npos;
        if (IsQueryUrl(target) && IsQueryUrl(job.fetching.url)) hasPath = true;
        if (!hasPath) {
          AddExcluded(job, m_view, target);
          break;
        }
        if (retry == retries) {
          --retry;
          if (settings.b_GetRedirect) {
            // Followed in place only where the target itself may be fetched.
            if (!AdmitRedirectTarget(job, target)) {
              std::string refused;
              while (job.TakeFirstExcluded(refused)) AddExcluded(job, m_view, refused);
              redirectRecorded = true;
              break;
            }
            m_view.SetProgressField(ProgressField::Bytes, "Redirect - " + target);
            job.fetching.url = target;
            m_sleep(settings.n_WaitTime);
            continue;
          }
          job.Push(true, UrlEntry{target, IsPageName(target) ? KIND_EMBEDDED : KIND_REDIRECT_OTHER,
                                  job.fetching.referrer, 0});
        }
      }
      break;
    }
    if (status == 401 && settings.b_Auth && retry == retries) {
      --retry;
      const std::string realm = ChallengeRealm(m_request->Header("WWW-Authenticate"));
      if (realm == settings.s_AuthName) {
        const size_t slash = job.fetching.url.rfind('/');
        job.settings.authScope = job.fetching.url.substr(0, slash + 1);
        continue;
      }
      break;
    }
    if (status == 503 && retry >= 1) {
      --retry;
      m_view.SetProgressField(ProgressField::Bytes, "Service Unavail : " + std::to_string(retry));
      m_sleep(kServiceUnavailableDelayMs);
      continue;
    }
    break;
  }

  // 8: what the response is: by its Content-Type, by how it was linked,
  // by its name.
  FileKind kind = ClassifyFileKind(job.localPath);
  if (status == 200 || status == 304) {
    kind = KindOfResponse(kind, job.current.readAs, m_request->ContentType());
    job.pageCharset = CharsetOfContentType(m_request->ContentType());
    const int64_t length = m_request->ContentLength();
    job.contentLength = length <= 0 ? 0 : (length > INT_MAX ? INT_MAX : static_cast<int>(length));
    platform::CalendarTime modified;
    job.lastModified = m_request->LastModified(modified) ? modified : platform::CalendarTime{};
  }

  bool stored = false;
  bool wroteFile = false;
  if (status == 200) {
    // 9: the size limits apply to files announced with a length, never to pages.
    bool withinLimits = true;
    if (kind != KIND_PAGE && job.contentLength != 0) {
      if (settings.b_BottomSize && job.contentLength < settings.n_BottomSize) {
        RecordError(job, m_view, kBelowLowerLimit, job.fetching.url, "");
        withinLimits = false;
      } else if (settings.b_UpperSize && job.contentLength > settings.n_UpperSize) {
        RecordError(job, m_view, kAboveUpperLimit, job.fetching.url, "");
        withinLimits = false;
      }
    }
    if (withinLimits) {
      const bool streamed = kind == KIND_OTHER || kind == KIND_MIDI || kind == KIND_FLASH;
      // Pages are held in memory whole and never compared with the user's
      // limits; streamed files without a length still obey the upper one.
      int64_t limit = kMaxPageBytes;
      if (streamed) limit = settings.b_UpperSize ? settings.n_UpperSize : INT_MAX;
      BodySource body(*this, m_request.get(), limit);
      stored = streamed ? StoreStream(job, m_view, body, kind, m_clock)
                        : StorePage(job, m_view, body, kind, m_clock);
      wroteFile = stored;
      // The stores keep nothing of a cut body, so an older copy stays and the
      // URL is fetched again by the next crawl; the record says why.
      if (body.oversized()) {
        const char* text = kPageTooLarge;
        if (streamed) text = settings.b_UpperSize ? kAboveUpperLimit : kFileTooLarge;
        RecordError(job, m_view, text, job.fetching.url, "");
      } else if (body.failed() && job.crawlState == STATE_RUNNING) {
        // A body whose compressed form was bad is named for what it is.
        const char* text = m_request->DecodingFailed() ? kDecodingError : kNoResponse;
        RecordError(job, m_view, text, job.current.url, m_request->ErrorText());
      }
    }
  } else if (status == 304) {
    // 10: the local copy is unchanged; its links are followed again.
    m_view.SetProgressField(ProgressField::Bytes, kNotModified);
    if (kind != KIND_OTHER) {
      MemBuffer page;
      if (page.LoadFile(job.localPath, 0)) {
        job.bytesReceived = page.size();
        ProcessPage(job, page, kind);
        const std::string title = ExtractTitle(page.view(), job.current.url);
        if (!title.empty()) m_view.SetProgressField(ProgressField::Title, title);
      } else if (GetFileSizeOf(job.localPath) != 0) {
        // The copy the server confirmed is gone or unreadable, so its links
        // cannot be followed: said, and not counted, so the next crawl
        // fetches it again rather than trusting a copy that is not there.
        RecordError(job, m_view, kReadError, job.localPath, "");
        return false;
      }
      // An empty copy is confirmed as it is: it has no links to follow.
    }
    stored = true;
  } else {
    // 11
    const std::string code = std::to_string(status) + " " + m_request->StatusText();
    const std::string location = m_request->Location();
    if (redirectRecorded) {
      // Recorded where it was refused.
    } else if (IsRedirect(status) && !location.empty()) {
      if (settings.b_GetRedirect) RecordError(job, m_view, code, job.current.url, location);
    } else {
      RecordError(job, m_view, code, job.current.url, "");
    }
  }

  // 12: a Stop, Skip or Re-get that arrived during the transfer.
  switch (job.crawlState.load()) {
    case STATE_STOP:
      // Only a file this fetch wrote is removed; an unchanged local copy stays.
      if (wroteFile) platform::fs::RemoveFile(job.localPath);
      job.Push(false, job.fetching);
      return false;
    case STATE_SKIP:
      RecordError(job, m_view, kSkipped, job.fetching.url, "");
      job.crawlState = STATE_RUNNING;
      return false;
    case STATE_REGET:
      if (wroteFile) platform::fs::RemoveFile(job.localPath);
      job.crawlState = STATE_RUNNING;
      // A server that stalls every time would be asked again forever: the
      // stall rule re-gets a URL at most n_RetryCnt times, then gives up.
      if (m_stallPending.exchange(false) &&
          ++m_stallCounts[job.current.url] > settings.n_RetryCnt) {
        RecordError(job, m_view, kStalled, job.fetching.url, "");
        return false;
      }
      job.Push(false, job.fetching);
      return false;
    default:
      break;
  }
  // 13-14
  if (!stored || (status != 200 && status != 304)) return false;
  return Complete(job, m_view, status);
}
