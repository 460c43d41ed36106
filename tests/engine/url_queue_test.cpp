#include "engine/url_queue.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Entries as text, so a failure shows them.
std::vector<std::string> Described(const std::vector<UrlEntry>& entries) {
  std::vector<std::string> lines;
  for (const UrlEntry& e : entries) {
    lines.push_back(e.url + " kind " + std::to_string(e.kind) + " referrer " + e.referrer +
                    " flags " + std::to_string(e.flags));
  }
  return lines;
}

std::vector<std::string> Urls(const UrlQueue& queue) {
  std::vector<std::string> urls;
  queue.ForEach([&urls](const UrlEntry& e) { urls.push_back(e.url); });
  return urls;
}

std::vector<UrlEntry> Drain(UrlQueue& queue) {
  std::vector<UrlEntry> taken;
  UrlEntry e;
  while (queue.PopFront(e)) taken.push_back(e);
  return taken;
}

// What a crawl does with the entries it takes: one whose url and flags were
// taken before is turned away, as the admission rules turn away a URL whose
// file was already saved in this crawl, or that failed.
class Admission {
 public:
  bool Admits(const UrlEntry& entry) {
    return m_taken.insert(std::make_pair(entry.url, entry.flags)).second;
  }

 private:
  std::set<std::pair<std::string, int>> m_taken;
};

// The queue as it was before it held each URL once: copies are kept, and only
// the first entry is compared on a push. A copy whose url and flags were taken
// from the queue after the copy was queued is one the new queue merged away;
// it is dropped as soon as it reaches the front. The old queue kept it there
// until its turn, where it still decided the first-entry rule (a push of a URL
// queued behind it then added a fresh copy in front of it with the new
// referrer, where the new queue keeps the queued entry's).
class CopyKeepingQueue {
 public:
  void Push(bool atFront, const UrlEntry& entry) {
    DropMergedCopies();
    if (!m_queue.empty() && m_queue.front().entry.url == entry.url) return;
    Copy copy{entry, ++m_clock};
    if (atFront) {
      m_queue.push_front(std::move(copy));
    } else {
      m_queue.push_back(std::move(copy));
    }
  }
  void Append(const UrlEntry& entry) { m_queue.push_back(Copy{entry, ++m_clock}); }
  bool PopFront(UrlEntry& entry) {
    DropMergedCopies();
    if (m_queue.empty()) return false;
    entry = std::move(m_queue.front().entry);
    m_queue.pop_front();
    m_lastTaken[std::make_pair(entry.url, entry.flags)] = ++m_clock;
    return true;
  }

 private:
  struct Copy {
    UrlEntry entry;
    long pushedAt;
  };
  void DropMergedCopies() {
    while (!m_queue.empty()) {
      const Copy& copy = m_queue.front();
      const auto taken = m_lastTaken.find(std::make_pair(copy.entry.url, copy.entry.flags));
      if (taken == m_lastTaken.end() || taken->second < copy.pushedAt) return;
      m_queue.pop_front();
    }
  }

  std::deque<Copy> m_queue;
  std::map<std::pair<std::string, int>, long> m_lastTaken;
  long m_clock = 0;
};

// One crawl step: take entries until one is admitted.
template <typename Queue>
bool TakeAdmitted(Queue& queue, Admission& admission, UrlEntry& entry) {
  while (queue.PopFront(entry)) {
    if (admission.Admits(entry)) return true;
  }
  return false;
}

TEST(UrlQueueTest, PushRules) {
  struct Op {
    bool front;
    UrlEntry entry;
  };
  struct Row {
    const char* name;
    std::vector<Op> ops;
    std::vector<UrlEntry> queue;
  };
  const std::vector<Row> rows = {
      {"found links run depth first",
       {{false, {"old", 1, "", 0}}, {true, {"A", 1, "p", 0}}, {true, {"B", 1, "p", 0}}},
       {{"B", 1, "p", 0}, {"A", 1, "p", 0}, {"old", 1, "", 0}}},
      {"equal to the first entry: nothing added, fields kept",
       {{false, {"A", 1, "r1", 0}}, {true, {"A", 0, "r2", 0}}, {false, {"A", 0, "r3", 0}}},
       {{"A", 1, "r1", 0}}},
      {"first-entry rule ignores flags",
       {{false, {"A", 1, "", 3}}, {true, {"A", 1, "p", 0}}},
       {{"A", 1, "", 3}}},
      {"found again: moves to the front with the new referrer and kind",
       {{true, {"A", 1, "r1", 0}}, {true, {"B", 1, "r1", 0}}, {true, {"A", 0, "r2", 0}}},
       {{"A", 0, "r2", 0}, {"B", 1, "r1", 0}}},
      {"pushed again at the back: stays where it is, as it is",
       {{false, {"A", 1, "r1", 0}},
        {false, {"B", 1, "r1", 0}},
        {false, {"C", 1, "", 0}},
        {false, {"B", 0, "r2", 0}}},
       {{"A", 1, "r1", 0}, {"B", 1, "r1", 0}, {"C", 1, "", 0}}},
      {"a start URL and a link to it are two entries",
       {{false, {"A", 1, "", 3}},
        {false, {"S", 1, "", 3}},
        {true, {"X", 1, "p", 0}},
        {true, {"S", 1, "p", 0}}},
       {{"S", 1, "p", 0}, {"X", 1, "p", 0}, {"A", 1, "", 3}, {"S", 1, "", 3}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    UrlQueue queue;
    for (const Op& op : row.ops) queue.Push(op.front, op.entry);
    EXPECT_EQ(queue.size(), row.queue.size());
    EXPECT_EQ(Described(Drain(queue)), Described(row.queue));
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(queue.size(), 0u);
  }
}

TEST(UrlQueueTest, TakenUrlCanBeQueuedAgain) {
  UrlQueue queue;
  queue.Push(false, {"A", 1, "", 0});
  queue.Push(false, {"B", 1, "", 0});
  UrlEntry e;
  ASSERT_TRUE(queue.PopFront(e));
  queue.Push(false, {"A", 1, "again", 0});
  EXPECT_EQ(Urls(queue), (std::vector<std::string>{"B", "A"}));
}

TEST(UrlQueueTest, AppendSkipsOnlyAnEqualEntry) {
  UrlQueue queue;
  queue.Append({"A", 1, "r", 0});
  queue.Append({"A", 1, "other", 0});  // same url and flags: kept as it is
  queue.Append({"A", 1, "", 3});       // a start entry of the same URL
  queue.Append({"B", 1, "", 3});
  EXPECT_EQ(Drain(queue),
            (std::vector<UrlEntry>{{"A", 1, "r", 0}, {"A", 1, "", 3}, {"B", 1, "", 3}}));
}

TEST(UrlQueueTest, ClearEmptiesAndTheQueueIsUsableAfter) {
  UrlQueue queue;
  for (int i = 0; i < 100; ++i) queue.Push(i % 2 == 0, {"u" + std::to_string(i), 1, "r", 0});
  queue.Clear();
  EXPECT_TRUE(queue.empty());
  EXPECT_TRUE(Urls(queue).empty());
  queue.Push(true, {"u1", 1, "r", 0});
  EXPECT_EQ(Urls(queue), std::vector<std::string>{"u1"});
}

// Random pushes, appends and pops through both queues: the entries the crawl
// fetches, in order, with their referrer, kind and flags, are the same.
// Found links are pushed at the front with flags 0; start URLs and re-queued
// fetches go to the back with any flags.
TEST(UrlQueueTest, FetchesWhatTheCopyKeepingQueueFetches) {
  for (unsigned seed = 1; seed <= 500; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const int urlCount = 2 + static_cast<int>(random() % 12);
    UrlQueue queue;
    CopyKeepingQueue reference;
    Admission admitsNew;
    Admission admitsOld;
    std::vector<UrlEntry> fetched;
    std::vector<UrlEntry> expected;
    for (int step = 0; step < 400; ++step) {
      const unsigned op = random() % 10;
      UrlEntry entry{"http://h.jp/" + std::to_string(random() % urlCount),
                     static_cast<int>(random() % 2), "ref" + std::to_string(random() % 4),
                     random() % 3 == 0 ? ENTRY_START | ENTRY_BASE : 0};
      if (op < 4) {
        entry.flags = 0;
        queue.Push(true, entry);
        reference.Push(true, entry);
      } else if (op < 6) {
        queue.Push(false, entry);
        reference.Push(false, entry);
      } else if (op < 7) {
        queue.Append(entry);
        reference.Append(entry);
      } else {
        UrlEntry e;
        if (TakeAdmitted(queue, admitsNew, e)) fetched.push_back(e);
        if (TakeAdmitted(reference, admitsOld, e)) expected.push_back(e);
        ASSERT_EQ(Described(fetched), Described(expected));
      }
    }
    UrlEntry e;
    while (TakeAdmitted(queue, admitsNew, e)) fetched.push_back(e);
    while (TakeAdmitted(reference, admitsOld, e)) expected.push_back(e);
    ASSERT_EQ(Described(fetched), Described(expected));
    EXPECT_TRUE(queue.empty());
  }
}

}  // namespace
