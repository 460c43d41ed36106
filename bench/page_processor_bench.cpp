// Time the page processor takes for long pages: generated pages of 64 KB,
// 1 MB and 8 MB with a link about every 100 bytes (anchors and images in
// tags, url() values in style blocks, paths in script strings), scanned and
// rewritten as a crawl does. Prints the throughput for each size and how
// the time per MB at 8 MB compares with the time per MB at 64 KB: a
// processor that takes time linear in the page size keeps that ratio
// near 1.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <deque>
#include <map>
#include <string>

#include "web/link_context.h"
#include "web/page_processor.h"

namespace {

constexpr double kMegabyte = 1024.0 * 1024.0;

// The crawl as the processor sees it: a page three levels below the save
// directory, links queued at the front.
class BenchContext : public LinkContext {
 public:
  const Settings& CrawlSettings() const override { return m_settings; }
  std::string PageUrl() const override { return "http://www.site.example/a/b/c.html"; }
  std::string PageHost() const override { return "www.site.example"; }
  std::string PageReferrer() const override { return "http://www.site.example/a/index.html"; }
  int EntryFlags() const override { return 0; }
  int StartDirSlashes() const override { return 3; }
  std::string BaseUrl() const override { return "http://www.site.example/"; }
  bool IsOnePageOnly() const override { return false; }
  bool IsLocalFileMode() const override { return false; }
  bool IsStopRequested() const override { return false; }
  void PushFoundLink(const UrlEntry& entry) override {
    if (m_queue.empty() || m_queue.front().url != entry.url) m_queue.push_front(entry);
  }
  bool RecordExcluded(const std::string&) override { return false; }
  bool InAcceptList(const std::string&) const override { return false; }
  bool LinkNeverSaved(const std::string&, LinkKind) const override { return false; }
  void CountProcessedPage() override {}

  size_t Queued() const { return m_queue.size(); }
  void Clear() { m_queue.clear(); }

 private:
  Settings m_settings;
  std::deque<UrlEntry> m_queue;
};

// Shift_JIS text, as Japanese pages have it between and inside tags:
// "写真" (photo), "記事" (article), "クリックで表示" (click to show; its
// "表" ends in the byte of a backslash).
const std::string kPhoto = "\x8e\xca\x90\x5e";
const std::string kArticle = "\x8b\x4c\x8e\x96";
const std::string kShowOnClick = "\x83\x4e\x83\x8a\x83\x62\x83\x4e\x82\xc5\x95\x5c\x8e\xa6";

// About 100 bytes of page per link, in blocks of ten lines of one link each.
std::string GeneratePage(size_t size) {
  std::string page = "<html><head><title>Archive</title></head><body>\r\n";
  for (int n = 0; page.size() < size; ++n) {
    const std::string id = std::to_string(n);
    const bool style = n % 5 == 1;
    const bool script = n % 5 == 2;
    if (style) page += "<style type=\"text/css\">\r\n";
    if (script) page += "<script type=\"text/javascript\">\r\n";
    for (int i = 0; i < 10; ++i) {
      const std::string k = id + "-" + std::to_string(i);
      switch (n % 5) {
        case 0:  // anchors and images
          page += i % 2 ? "<a href=\"http://www.site.example/a/b/entry" + k + ".html\">" +
                              kArticle + " " + k + "</a> posted in the archive.<br>\r\n"
                        : "<img src=\"/img/thumb" + k + ".gif\" width=\"32\" height=\"32\" alt=\"" +
                              kPhoto + k + "\"> the thumbnail of the picture.\r\n";
          break;
        case 1:  // url() in a style block
          page += ".c" + k + " { background: url(\"http://www.site.example/a/img/bg" + k +
                  ".png\") no-repeat; color: #333; margin: 0; }\r\n";
          break;
        case 2:  // paths in script strings
          page += "pictures[" + std::to_string(i) + "] = \"photos/large" + k +
                  ".jpg\"; // the picture that is shown: " + kShowOnClick + "\r\n";
          break;
        case 3:  // inline styles
          page += "<td style=\"background:url(img/cell" + k + ".gif); padding: 2px\">Cell " + k +
                  " of the table of cells</td>\r\n";
          break;
        default:  // relative links to directories
          page += "<li><a href=\"list/" + k + "/\">Page " + k +
                  " of the list of all the pages</a> (new)</li>\r\n";
          break;
      }
    }
    if (style) page += "</style>\r\n";
    if (script) page += "</script>\r\n";
  }
  page += "</body></html>\r\n";
  return page;
}

void BM_ProcessPage(benchmark::State& state) {
  const std::string page = GeneratePage(static_cast<size_t>(state.range(0)));
  BenchContext context;
  size_t links = 0;
  for (auto _ : state) {
    state.PauseTiming();
    MemBuffer buffer(page);
    context.Clear();
    state.ResumeTiming();
    ProcessPage(context, buffer, KIND_PAGE);
    benchmark::DoNotOptimize(buffer.data());
    links = context.Queued();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(page.size()));
  state.counters["MB"] = static_cast<double>(page.size()) / kMegabyte;
  state.counters["links"] = static_cast<double>(links);
}
BENCHMARK(BM_ProcessPage)
    ->Arg(64 << 10)
    ->Arg(1 << 20)
    ->Arg(8 << 20)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// The console output, followed by the throughput of each size and the
// ratio of the time per MB at 8 MB to that at 64 KB, in wall-clock time and
// in CPU time (which a machine busy with other work disturbs less).
class ThroughputReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const auto mb = run.counters.find("MB");
      if (mb == run.counters.end() || run.iterations == 0 || run.run_type != Run::RT_Iteration) {
        continue;
      }
      // With --benchmark_repetitions the best repetition counts: other
      // work on the machine only ever makes a run slower.
      const double iterations = static_cast<double>(run.iterations);
      const double realPerMb = run.real_accumulated_time / iterations / mb->second.value;
      const double cpuPerMb = run.cpu_accumulated_time / iterations / mb->second.value;
      const auto [entry, added] =
          m_timings.try_emplace(static_cast<int>(mb->second.value * kMegabyte), Timing{});
      Timing& timing = entry->second;
      if (added || realPerMb < timing.realPerMb) timing.realPerMb = realPerMb;
      if (added || cpuPerMb < timing.cpuPerMb) timing.cpuPerMb = cpuPerMb;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto& [bytes, timing] : m_timings) {
      std::printf("%8.0f KB page: %8.1f MB/s wall clock, %8.1f MB/s CPU\n", bytes / 1024.0,
                  1.0 / timing.realPerMb, 1.0 / timing.cpuPerMb);
    }
    if (m_timings.size() >= 2) {
      const Timing& small = m_timings.begin()->second;
      const Timing& large = m_timings.rbegin()->second;
      std::printf("time per MB, largest page / smallest page: %.2f wall clock, %.2f CPU\n",
                  large.realPerMb / small.realPerMb, large.cpuPerMb / small.cpuPerMb);
    }
  }

 private:
  struct Timing {
    double realPerMb = 0;  // seconds
    double cpuPerMb = 0;
  };
  std::map<int, Timing> m_timings;  // by page size in bytes
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  ThroughputReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
