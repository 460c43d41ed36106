#include "settings/profile_keys.h"

#include <cstdint>

#include "base/settings_text.h"
#include "settings/profiles.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";

bool IsKeyChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The length of the key at the start of `line` when it is followed by `mark`
// ("=" or "{" as the last character); 0 otherwise.
size_t KeyLength(std::string_view line, char mark) {
  size_t n = 0;
  while (n < line.size() && IsKeyChar(line[n])) ++n;
  if (n == 0 || n >= line.size() || line[n] != mark) return 0;
  if (mark == '{' && n + 1 != line.size()) return 0;
  return n;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(kLineEnd, start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + kLineEnd.size();
  }
  return lines;
}

std::vector<ProfileEntry> ParseEntries(std::string_view text) {
  std::vector<ProfileEntry> entries;
  const std::vector<std::string_view> lines = SplitLines(text);
  bool blankBefore = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (line.empty()) {
      blankBefore = true;
      continue;
    }
    ProfileEntry entry;
    entry.groupStart = blankBefore && !entries.empty();
    blankBefore = false;
    if (const size_t n = KeyLength(line, '='); n > 0) {
      entry.key = std::string(line.substr(0, n));
      entry.value = std::string(line.substr(n + 1));
    } else if (const size_t b = KeyLength(line, '{'); b > 0) {
      entry.key = std::string(line.substr(0, b));
      entry.block = true;
      for (++i; i < lines.size() && lines[i] != "}"; ++i) {
        if (!entry.value.empty()) entry.value += kLineEnd;
        entry.value += lines[i];
      }
    } else {
      continue;  // the formatter writes no other kind of line
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::string JoinEntries(const std::vector<ProfileEntry>& entries) {
  std::string text;
  for (const ProfileEntry& entry : entries) {
    if (entry.groupStart) text += kLineEnd;
    text += entry.key;
    if (entry.block) {
      text += "{\r\n";
      if (!entry.value.empty()) {
        text += entry.value;
        text += kLineEnd;
      }
      text += "}\r\n";
    } else {
      text += '=';
      text += entry.value;
      text += kLineEnd;
    }
  }
  return text;
}

std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r\n\v\f");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r\n\v\f");
  return std::string(text.substr(first, last - first + 1));
}

// A whole decimal number inside the bounds, spelled as the file spells it
// ("%d" of the stored 32-bit word); false for anything else.
bool NormalisedNumber(std::string_view value, long long min, long long max, std::string& out) {
  const std::string text = Trimmed(value);
  size_t i = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
  if (i >= text.size() || text.size() - i > 12) return false;
  long long number = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    number = number * 10 + (text[i] - '0');
  }
  if (text[0] == '-') number = -number;
  if (number < min || number > max) return false;
  out = std::to_string(static_cast<int32_t>(static_cast<uint32_t>(number)));
  return true;
}

// A block's elements, one per line, trimmed, empty lines dropped, as the
// reader takes them.
std::string NormalisedBlock(std::string_view value) {
  std::string out;
  size_t start = 0;
  while (start <= value.size()) {
    size_t end = value.find('\n', start);
    if (end == std::string_view::npos) end = value.size();
    const std::string line = Trimmed(value.substr(start, end - start));
    if (!line.empty()) {
      if (!out.empty()) out += kLineEnd;
      out += line;
    }
    start = end + 1;
  }
  return out;
}

// The password is kept in the file with every byte's lowest bit flipped.
std::string Scrambled(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(static_cast<unsigned char>(c) ^ 0x01);
  return out;
}

}  // namespace

std::vector<ProfileEntry> ProfileEntries(const Settings& settings) {
  return ParseEntries(FormatProfileText(settings).text());
}

ProfileKeyChange SetProfileKey(Settings& settings, std::string_view key, std::string_view value) {
  std::vector<ProfileEntry> entries = ProfileEntries(settings);
  ProfileEntry* target = nullptr;
  for (ProfileEntry& entry : entries) {
    if (entry.key == key) target = &entry;
  }
  if (!target) return ProfileKeyChange::kUnknownKey;

  long long min = 0;
  long long max = 0;
  if (ProfileNumberBounds(key, min, max)) {
    if (!NormalisedNumber(value, min, max, target->value)) return ProfileKeyChange::kBadValue;
  } else if (target->block) {
    target->value = NormalisedBlock(value);
  } else {
    if (value.find_first_of("\r\n") != std::string_view::npos) return ProfileKeyChange::kBadValue;
    target->value = key == "s_AuthPass" ? Scrambled(value) : Trimmed(value);
  }

  // Read back into a copy: the change is kept only when the copy gives the
  // intended value for the key, and every other key reads as it did without
  // the change. A value the reader refuses or alters (an empty one that
  // falls back to a default, one that would be misread as another key) is
  // reported instead of half applied.
  Settings unchanged = settings;
  ReadProfileText(unchanged, SettingsText(JoinEntries(ProfileEntries(settings))));
  Settings changed = settings;
  ReadProfileText(changed, SettingsText(JoinEntries(entries)));
  const std::vector<ProfileEntry> before = ProfileEntries(unchanged);
  const std::vector<ProfileEntry> after = ProfileEntries(changed);
  if (before.size() != after.size()) return ProfileKeyChange::kBadValue;
  for (size_t i = 0; i < after.size(); ++i) {
    const std::string& expected = after[i].key == key ? target->value : before[i].value;
    if (after[i].key != before[i].key || after[i].value != expected) {
      return ProfileKeyChange::kBadValue;
    }
  }
  settings = std::move(changed);
  return ProfileKeyChange::kChanged;
}
