#include "base/settings_text.h"

#include <climits>

#include "base/text_helpers.h"
#include "platform/fs.h"

namespace {

constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";
constexpr std::string_view kLineEnd = "\r\n";

std::string Trim(std::string_view s) {
  const size_t first = s.find_first_not_of(kWhiteSpace);
  if (first == std::string_view::npos) return {};
  const size_t last = s.find_last_not_of(kWhiteSpace);
  return std::string(s.substr(first, last - first + 1));
}

std::string Joined(std::string_view a, std::string_view b) {
  std::string s(a);
  s += b;
  return s;
}

}  // namespace

bool SettingsText::Load(std::string_view path) {
  std::string bytes;
  if (!platform::fs::ReadWholeFile(path, bytes)) return false;
  const size_t nul = bytes.find('\0');
  if (nul != std::string::npos) bytes.resize(nul);
  m_text = std::move(bytes);
  return true;
}

bool SettingsText::Save(std::string_view path) const {
  // Written beside the old file and renamed over it: a full disk or a crash
  // mid-write must never leave a profile or list file cut short.
  return platform::fs::WriteFileAtomically(path, m_text);
}

bool SettingsText::Contains(std::string_view s) const {
  return m_text.find(s) != std::string::npos;
}

std::string SettingsText::Between(std::string_view start, std::string_view end) const {
  const size_t s = m_text.find(start);
  if (s == std::string::npos) return {};
  const size_t from = s + start.size();
  const size_t e = m_text.find(end, from);
  if (e == std::string::npos) return {};
  return m_text.substr(from, e - from);
}

void SettingsText::GetString(std::string_view key, std::string& target, Form form) const {
  const std::string raw =
      form == Form::Scalar ? Between(Joined(key, "="), kLineEnd) : Between(Joined(key, "{"), "}");
  std::string value = Trim(raw);
  if (!value.empty()) target = std::move(value);
}

void SettingsText::GetInt(std::string_view key, int& target, int min, int max) const {
  std::string value;
  GetString(key, value, Form::Scalar);
  // An empty value reads as min - 1, i.e. always out of range. Held in 64
  // bits so that neither min - 1 nor a long digit run overflows.
  const long long number = value.empty() ? static_cast<long long>(min) - 1 : StringToInt64(value);
  if (min <= number && number <= max) target = static_cast<int>(number);
}

void SettingsText::GetUInt(std::string_view key, int& target, uint32_t max) const {
  std::string value;
  GetString(key, value, Form::Scalar);
  if (value.empty()) return;
  // The word is written signed ("%d"), but an unsigned spelling of the same
  // 32 bits reads the same; anything beyond 32 bits saturates at the ends.
  long long number = StringToInt64(value);
  if (number < INT_MIN) number = INT_MIN;
  if (number > static_cast<long long>(UINT32_MAX)) number = UINT32_MAX;
  const auto word = static_cast<uint32_t>(number);
  if (word <= max) target = static_cast<int>(word);
}

void SettingsText::GetList(std::string_view key, std::vector<std::string>& list) const {
  list.clear();
  const std::string block = Between(Joined(key, "{"), "}");
  size_t start = 0;
  while (start < block.size()) {
    size_t lf = block.find('\n', start);
    const size_t next = lf == std::string::npos ? block.size() : lf + 1;
    std::string item = Trim(std::string_view(block).substr(start, next - start));
    if (!item.empty()) list.push_back(std::move(item));
    start = next;
  }
}

void SettingsText::AppendLine(std::string_view line) {
  m_text += line;
  m_text += kLineEnd;
}

void SettingsText::AppendBlankLine() { m_text += kLineEnd; }

void SettingsText::PutString(std::string_view key, std::string_view value, Form form) {
  std::string line(key);
  if (form == Form::Scalar) {
    line += '=';
    line += value;
  } else {
    line += "{\r\n";
    line += value;
    line += "\r\n}";
  }
  AppendLine(line);
}

void SettingsText::PutInt(std::string_view key, int value) {
  AppendLine(Joined(Joined(key, "="), IntToString(value)));
}

void SettingsText::PutList(std::string_view key, const std::vector<std::string>& list) {
  std::string line(key);
  line += "{\r\n";
  for (const std::string& item : list) {
    line += item;
    line += kLineEnd;
  }
  line += '}';
  AppendLine(line);
}
