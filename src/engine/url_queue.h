// The crawl's queue of URLs still to visit, holding each URL once.
//
// Found links go to the front (the crawl runs depth first), start URLs and
// interrupted fetches to the back. A site whose pages all link to the same
// menu would otherwise queue one copy of every menu link per page, so a push
// of a URL that is already queued does not add a copy:
//
// - at the front, the queued entry moves to the front and takes the new
//   referrer and kind; it is fetched where the new copy would have been;
// - at the back, the queued entry stays where it is, as it is; it is
//   fetched where the older copy would have been.
//
// Either way the entry is fetched when, and with the Referer with which, a
// queue keeping copies would fetch its first copy; the later copies would
// have been turned away then (the file is already saved, or the URL failed),
// so only they are gone. A push whose URL equals the first entry's URL adds
// nothing at all (any flags), as before.
//
// Entries with different flags are different entries: a start URL that a
// page also links to keeps its own entry, so its save directory and base
// server are still worked out when its turn comes.
//
// Push, PopFront and the moves are O(1) on average: a doubly linked list of
// nodes with a hash index keyed by (url, flags) that points into the nodes.
// Referrers repeat (every link of a page has the page as referrer), so runs
// of entries with the same referrer share one string.
//
// Not thread-safe: CrawlJob guards it with its lock.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "web/url_entry.h"

class UrlQueue {
 public:
  UrlQueue() = default;
  UrlQueue(const UrlQueue&) = delete;
  UrlQueue& operator=(const UrlQueue&) = delete;
  ~UrlQueue() { Clear(); }

  // The push of found links (front) and of start URLs and re-queued
  // fetches (back), with the rules above.
  void Push(bool atFront, const UrlEntry& entry);
  // Appends at the back unless an entry with the same url and flags is
  // queued (reading a URL list file: no first-entry rule).
  void Append(const UrlEntry& entry);
  // Moves the first entry into `entry`; false when the queue is empty.
  bool PopFront(UrlEntry& entry);
  void Clear();

  size_t size() const { return m_index.size(); }
  bool empty() const { return m_head == nullptr; }
  // Calls `visit` for every entry from the front to the back.
  void ForEach(const std::function<void(const UrlEntry&)>& visit) const;

 private:
  struct Node {
    Node* prev = nullptr;
    Node* next = nullptr;
    std::string url;
    std::shared_ptr<const std::string> referrer;
    int kind = 0;
    int flags = 0;
  };
  struct Key {
    std::string_view url;  // points into the node's own url
    int flags;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& key) const {
      return std::hash<std::string_view>()(key.url) ^ static_cast<size_t>(key.flags) * 0x9e3779b9u;
    }
  };

  Node* Find(const UrlEntry& entry) const;
  void Insert(bool atFront, const UrlEntry& entry);
  void Unlink(Node* node);
  void LinkFront(Node* node);
  void LinkBack(Node* node);
  std::shared_ptr<const std::string> ShareReferrer(const std::string& referrer);

  Node* m_head = nullptr;
  Node* m_tail = nullptr;
  std::unordered_map<Key, Node*, KeyHash> m_index;
  // The referrer of the last push, shared by the following pushes that
  // carry the same one.
  std::shared_ptr<const std::string> m_lastReferrer;
};
