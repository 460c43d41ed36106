/*
 * Finds which of up to 32 folded ASCII names occur in a stretch of text, in one pass. The
 * constructor builds, for each byte value, a mask of the names starting with it. Survey then
 * tests, at each position, only the names whose first byte matches there and that have not been
 * found yet.
 */
#include "web/name_survey.h"

#include <algorithm>
#include <utility>

#include "base/text_helpers.h"

NameSurvey::NameSurvey(std::vector<std::string> names) : m_names(std::move(names)) {
  // Only the first 32 names get a bit; later ones are never reported.
  for (size_t i = 0; i < m_names.size() && i < 32; ++i) {
    std::string& name = m_names[i];
    for (char& c : name) c = FoldAscii(c);
    if (name.empty()) continue;
    const auto first = static_cast<unsigned char>(name[0]);
    m_byFirstByte[first] |= 1u << i;
    // Both cases of a leading letter map to the name, so the scan indexes by the raw byte.
    if (first >= 'a' && first <= 'z') m_byFirstByte[first - 'a' + 'A'] |= 1u << i;
  }
}

bool NameSurvey::Survey(const MemBuffer& text, int start, int end, uint32_t& found) const {
  found = 0;
  bool ascii = true;
  end = std::min(end, text.size());
  const char* buf = text.data();
  for (int p = std::max(start, 0); p < end; ++p) {
    const auto b = static_cast<unsigned char>(buf[p]);
    if (b >= 0x80) ascii = false;
    // Clearing the lowest bit with candidates & (candidates - 1) and taking its index with ctz
    // visits each matching name once.
    for (uint32_t candidates = m_byFirstByte[b] & ~found; candidates != 0;
         candidates &= candidates - 1) {
      const int i = __builtin_ctz(candidates);
      const std::string& name = m_names[i];
      // A name that would run past `end` is skipped, so every match lies wholly inside the
      // stretch.
      if (static_cast<int>(name.size()) > end - p) continue;
      // Starts at 1: the first byte already matched through the table.
      size_t k = 1;
      while (k < name.size() && FoldAscii(buf[p + k]) == name[k]) ++k;
      if (k == name.size()) found |= 1u << i;
    }
  }
  return ascii;
}
