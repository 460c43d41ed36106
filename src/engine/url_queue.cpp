/*
 * Implements UrlQueue as a doubly linked list with a hash index. Push and Append look an entry up
 * through Find, then either Insert a new node or, for a front push, relink the node already
 * queued. PopFront and Clear free the nodes. Nodes are created in Insert and deleted in PopFront
 * or Clear. The index and the list must hold the same nodes, since size() counts index entries
 * while empty() looks at the list.
 */
#include "engine/url_queue.h"

#include <utility>

UrlQueue::Node* UrlQueue::Find(const UrlEntry& entry) const {
  const auto found = m_index.find(Key{entry.url, entry.flags});
  return found == m_index.end() ? nullptr : found->second;
}

// Only the most recent referrer is compared, so a run of pushes from one page shares a string,
// while pushes alternating between two pages allocate a new string each time.
std::shared_ptr<const std::string> UrlQueue::ShareReferrer(const std::string& referrer) {
  if (!m_lastReferrer || *m_lastReferrer != referrer) {
    m_lastReferrer = std::make_shared<const std::string>(referrer);
  }
  return m_lastReferrer;
}

// Each assignment picks the neighbour's link, or m_head or m_tail when the node sits at that end,
// so unlinking a sole node leaves both null.
void UrlQueue::Unlink(Node* node) {
  (node->prev ? node->prev->next : m_head) = node->next;
  (node->next ? node->next->prev : m_tail) = node->prev;
  node->prev = node->next = nullptr;
}

void UrlQueue::LinkFront(Node* node) {
  node->prev = nullptr;
  node->next = m_head;
  (m_head ? m_head->prev : m_tail) = node;
  m_head = node;
}

void UrlQueue::LinkBack(Node* node) {
  node->next = nullptr;
  node->prev = m_tail;
  (m_tail ? m_tail->next : m_head) = node;
  m_tail = node;
}

void UrlQueue::Insert(bool atFront, const UrlEntry& entry) {
  auto node = std::make_unique<Node>();
  node->url = entry.url;
  node->referrer = ShareReferrer(entry.referrer);
  node->kind = entry.kind;
  node->flags = entry.flags;
  // The key's view points into node->url, which stays in place because the node lives on the heap;
  // if emplace throws, the unique_ptr still frees the node.
  m_index.emplace(Key{node->url, node->flags}, node.get());
  if (atFront) {
    LinkFront(node.release());
  } else {
    LinkBack(node.release());
  }
}

void UrlQueue::Push(bool atFront, const UrlEntry& entry) {
  if (m_head != nullptr && m_head->url == entry.url) return;
  Node* queued = Find(entry);
  if (queued == nullptr) {
    Insert(atFront, entry);
    return;
  }
  if (!atFront) return;  // fetched where it already stands
  Unlink(queued);
  LinkFront(queued);
  queued->referrer = ShareReferrer(entry.referrer);
  queued->kind = entry.kind;
}

void UrlQueue::Append(const UrlEntry& entry) {
  if (Find(entry) == nullptr) Insert(false, entry);
}

bool UrlQueue::PopFront(UrlEntry& entry) {
  Node* node = m_head;
  if (node == nullptr) return false;
  // The index entry is erased before url is moved out below, because the key's view points into
  // that string.
  m_index.erase(Key{node->url, node->flags});
  Unlink(node);
  const std::unique_ptr<Node> owned(node);
  entry.url = std::move(node->url);
  entry.referrer = *node->referrer;
  entry.kind = node->kind;
  entry.flags = node->flags;
  return true;
}

void UrlQueue::Clear() {
  m_index.clear();
  while (m_head != nullptr) {
    Node* next = m_head->next;
    delete m_head;
    m_head = next;
  }
  m_tail = nullptr;
  m_lastReferrer.reset();
}

void UrlQueue::ForEach(const std::function<void(const UrlEntry&)>& visit) const {
  UrlEntry entry;
  for (const Node* node = m_head; node != nullptr; node = node->next) {
    entry.url = node->url;
    entry.referrer = *node->referrer;
    entry.kind = node->kind;
    entry.flags = node->flags;
    visit(entry);
  }
}
