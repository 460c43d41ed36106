// Fetches one admitted URL for the worker: builds the request headers from
// the settings, sends the GET, follows or queues redirects, answers a Basic
// authentication challenge, retries after 503, classifies the response,
// hands the body to the page or stream store, and acts on a Stop, Skip or
// Re-get that arrived during the transfer.
//
// Threads: the worker calls everything except Interrupt, which the UI thread
// calls to break a blocked transfer. The open request is guarded by
// m_requestMutex so that the UI thread never touches a released request and
// a command that arrives after the request was closed does nothing.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/crawl_job.h"
#include "engine/crawl_view.h"
#include "platform/clock.h"
#include "platform/http_client.h"

class Fetcher {
 public:
  Fetcher(CrawlJob& job, CrawlView& view, const platform::Clock& clock);
  ~Fetcher();
  Fetcher(const Fetcher&) = delete;
  Fetcher& operator=(const Fetcher&) = delete;

  // The worker's sleep (interruptible by Stop in the controller).
  void SetSleep(std::function<void(int ms)> sleep) { m_sleep = std::move(sleep); }

  // A new HTTP session with the proxy and the cookie of the settings; any
  // open request, connection and session are closed first.
  void OpenSession();
  // Closes the request, the connection (connectedServer emptied) and the
  // session.
  void CloseAll();

  // The whole fetch of `job.current` (already admitted). True when a file
  // was fetched and stored with status 200, so the URL counts.
  bool Fetch();

  // Closes and releases the request of the last fetch. A Skip or Re-get
  // that arrived after the fetch had finished with it is dropped here, so
  // it never applies to a later URL.
  void ReleaseRequest();

  // UI thread. For Skip and Re-get: only while a request is open, sets
  // `state` and aborts the transfer; returns whether one was open. For
  // STATE_STOP the state is set either way (and stopRequested by the
  // caller) and an open transfer is aborted.
  bool Interrupt(int state);
  // UI thread, for the stall rule: as Interrupt with STATE_SKIP or
  // STATE_REGET, but the Re-get counts against the URL's retries
  // (n_RetryCnt); past them the URL gets an error record instead of going
  // back to the queue. The counts last until the next session.
  bool InterruptStalled(int state);
  // Grows with every request sent, so the stall rule can tell one transfer
  // from the next. Any thread.
  uint64_t attemptSerial() const { return m_attemptSerial; }

 private:
  class BodySource;
  bool SendGet(const std::string& url, const std::string& headers);
  // A start URL's redirect (the open request's Location): true when it is
  // to be requested next, with the crawl's base, the entry's URL and its
  // local path moved to the target; false after an error record (a target
  // that cannot be fetched, a loop, more than ten redirects).
  bool FollowStartRedirect(std::vector<std::string>& chain);
  std::string ChooseUserAgent();
  void ShowBytes();

  CrawlJob& m_job;
  CrawlView& m_view;
  const platform::Clock& m_clock;
  std::function<void(int ms)> m_sleep;

  std::unique_ptr<platform::HttpSession> m_session;  // worker only
  std::mutex m_requestMutex;
  // Guarded by m_requestMutex: written by the worker, aborted by the UI.
  std::unique_ptr<platform::HttpRequest> m_request;
  // Set with m_requestMutex held when the stall rule interrupted the open
  // request; cleared when the request is released.
  std::atomic<bool> m_stallPending{false};
  std::atomic<uint64_t> m_attemptSerial{0};
  // Stall re-gets per URL in this session; worker only.
  std::unordered_map<std::string, int> m_stallCounts;
};
