#include "ui/qt_crawl_view.h"

#include <QCoreApplication>
#include <QThread>

#include "engine/crawl_controller.h"
#include "ui/caption_progress.h"
#include "ui/desktop_effects.h"
#include "ui/main_window.h"
#include "ui/progress_page.h"
#include "ui/qt_text.h"
#include "ui/result_pages.h"
#include "ui/site_tree_page.h"
#include "ui/user_prompts.h"

QtCrawlView::QtCrawlView(MainWindow& window, const CrawlJob& job)
    : QObject(nullptr), m_window(window), m_job(job) {}

bool QtCrawlView::OnGuiThread() const { return QThread::currentThread() == thread(); }

void QtCrawlView::FlushQueued() { QCoreApplication::sendPostedEvents(this, QEvent::MetaCall); }

void QtCrawlView::Post(std::function<void()> call) {
  if (m_detached) return;
  if (OnGuiThread()) {
    // What an earlier crawl's worker posted goes first, then this call at
    // once: a worker started by the command making this call can then only
    // post after it.
    FlushQueued();
    if (!m_detached) call();
    return;
  }
  m_handOvers.fetch_add(1, std::memory_order_release);
  QMetaObject::invokeMethod(
      this,
      [this, call = std::move(call)] {
        m_handOvers.load(std::memory_order_acquire);
        if (!m_detached) call();
      },
      Qt::QueuedConnection);
}

void QtCrawlView::RunBlocking(const std::function<void()>& call) {
  if (OnGuiThread()) {
    FlushQueued();
    if (!m_detached) call();
    return;
  }
  // Counted before the detach flag is read, so DrainBlockingCalls either
  // sees this call or this call sees the flag.
  ++m_blockingCalls;
  if (!m_detached) {
    m_handOvers.fetch_add(1, std::memory_order_release);
    QMetaObject::invokeMethod(
        this,
        [this, &call] {
          m_handOvers.load(std::memory_order_acquire);
          if (!m_detached) call();
          m_handOvers.fetch_add(1, std::memory_order_release);
        },
        Qt::BlockingQueuedConnection);
    m_handOvers.load(std::memory_order_acquire);
  }
  --m_blockingCalls;
}

void QtCrawlView::Detach() { m_detached = true; }

void QtCrawlView::DrainBlockingCalls() {
  while (m_blockingCalls > 0) {
    FlushQueued();
    QThread::yieldCurrentThread();
  }
}

void QtCrawlView::NotePaths() {
  // Called by the worker while its crawl runs, when it alone writes these
  // strings, so reading them here is safe.
  Post([this, saveDir = m_job.saveDir, log = m_job.settings.s_last_htmllog] {
    m_window.NoteCrawlPaths(saveDir, log);
  });
}

void QtCrawlView::UpdateBatch(const std::function<void(ProgressBatch&)>& change) {
  // On the GUI thread an update pending from the worker is delivered first,
  // so this one is applied at once and in its place.
  if (OnGuiThread()) FlushQueued();
  bool post = false;
  {
    std::lock_guard<std::mutex> guard(m_batchMutex);
    change(m_batch);
    if (!m_batchPosted) {
      m_batchPosted = true;
      post = true;
    }
  }
  if (post) Post([this] { DeliverBatch(); });
}

void QtCrawlView::DeliverBatch() {
  ProgressBatch batch;
  {
    std::lock_guard<std::mutex> guard(m_batchMutex);
    std::swap(batch, m_batch);
    m_batchPosted = false;
  }
  CProgressPage* page = m_window.progressPage();
  if (batch.reset) page->Reset();
  for (const auto& [field, text] : batch.fields) page->SetField(field, text);
  if (batch.counters) {
    const Counters& c = *batch.counters;
    m_window.ShowCounters(c.remaining, c.fetched, c.errors, c.percent);
  }
}

void QtCrawlView::SetStatusText(int code) {
  Post([this, code] {
    // The controller announces "downloading" after its worker has started;
    // a crawl that ended before that must keep its final caption.
    if (code == STATUS_DOWNLOADING && m_window.uiState() != UI_RUNNING) return;
    m_window.SetStatusText(code);
  });
}

void QtCrawlView::SetUiState(int state) {
  Post([this, state] {
    // A crawl's end is announced after its worker has let go of the job, so
    // its paths are read here, on the GUI thread; the worker may no longer
    // read them, since the GUI thread could be changing them already. A
    // crawl started in the meantime notes its own paths.
    if (state != UI_RUNNING && !m_window.controller().running()) {
      m_window.NoteCrawlPaths(m_job.saveDir, m_job.settings.s_last_htmllog);
    }
    m_window.SetUiState(state);
  });
}

void QtCrawlView::ShowProgressPage() {
  Post([this] { m_window.SelectPage(1); });
}

void QtCrawlView::ResetProgress() {
  UpdateBatch([](ProgressBatch& batch) {
    batch.reset = true;
    batch.fields.clear();
    batch.counters.reset();
  });
}

void QtCrawlView::SetProgressField(ProgressField field, const std::string& text) {
  QString converted = FromCp932(text);
  UpdateBatch([&](ProgressBatch& batch) { batch.fields[field] = std::move(converted); });
}

void QtCrawlView::ShowCounters(int remaining, int fetched, int errors, int percent) {
  UpdateBatch([&](ProgressBatch& batch) {
    batch.counters = Counters{remaining, fetched, errors, percent};
  });
}

void QtCrawlView::ClearResultPages() {
  Post([this] {
    m_window.errorPage()->Clear();
    m_window.excludedPage()->Clear();
    m_window.siteTreePage()->ResetSiteTree();
  });
}

void QtCrawlView::AddErrorLine(const std::string& line, bool clearFirst) {
  Post([this, line, clearFirst] { m_window.errorPage()->AddLine(line, clearFirst); });
}

void QtCrawlView::AddExcludedLine(const std::string& link, bool clearFirst) {
  Post([this, link, clearFirst] { m_window.excludedPage()->AddLine(link, clearFirst); });
}

void QtCrawlView::AddToSiteTree(const std::string& path, int size) {
  NotePaths();
  Post([this, path, size] { m_window.siteTreePage()->AddToSiteTree(path, size); });
}

void QtCrawlView::ShowMessage(const std::string& text) {
  const QString message = FromCp932(text);
  RunBlocking([this, &message] { m_window.services().prompts.ShowMessage(&m_window, message); });
}

bool QtCrawlView::AskConfirm(const std::string& text) {
  const QString question = FromCp932(text);
  bool answer = false;
  RunBlocking([this, &question, &answer] {
    answer = m_window.services().prompts.AskConfirm(&m_window, question);
  });
  return answer;
}

void QtCrawlView::PlaySound(const std::string& wavPath) {
  Post([this, wavPath] { m_window.PlayEndOfCrawlSound(wavPath); });
}

void QtCrawlView::ShowFinishMessage() {
  RunBlocking([this] { m_window.services().prompts.ShowFinishMessage(&m_window); });
}

void QtCrawlView::RunShutdownCountdown() {
  RunBlocking([this] {
    // Powering off ends the program without a close: save first.
    m_window.SaveSettingsNow();
    m_window.services().prompts.RunShutdownCountdown(&m_window);
  });
}

void QtCrawlView::RequestClose() {
  if (m_detached) return;
  // Posted to the window itself, never delivered early by a flush of this
  // object's queue: the close comes after everything the worker posted
  // before it, and never before the event loop runs (a quiet-mode crawl
  // can end while the window is still being set up).
  MainWindow* window = &m_window;
  QMetaObject::invokeMethod(
      window, [window] { window->close(); }, Qt::QueuedConnection);
}
