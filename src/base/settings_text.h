// The key=value and key{ ... } text document behind every settings file, the
// built-in defaults texts and the URL list file. There is no parse tree:
// every read searches the whole text again, and the first occurrence of a
// key wins, even inside an earlier value or block. Line ends are CR LF and
// the scalar reader depends on them: a scalar is the text between key + "="
// and the next CR LF, so an LF-only file or a last line without CR LF reads
// as missing. No character-set conversion happens. Not thread-safe.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class SettingsText {
 public:
  enum class Form { Scalar, Block };

  SettingsText() = default;
  explicit SettingsText(std::string text) : m_text(std::move(text)) {}

  // Reads the whole file, keeping the bytes up to the first NUL. False (text
  // unchanged) when the file cannot be opened.
  bool Load(std::string_view path);
  // Replaces the file with the text as a whole (written to a temporary name
  // and renamed), so a failed write leaves the old file intact. False on
  // failure.
  bool Save(std::string_view path) const;

  const std::string& text() const { return m_text; }
  void SetText(std::string text) { m_text = std::move(text); }

  bool Contains(std::string_view s) const;
  // The bytes after the first `start` up to the next `end` (case-sensitive);
  // empty when either is missing.
  std::string Between(std::string_view start, std::string_view end) const;

  // Scalar: between key + "=" and CR LF; block: between key + "{" and the
  // next "}". Trimmed of " \t\r\n\v\f"; an empty result leaves `target`.
  void GetString(std::string_view key, std::string& target, Form form) const;
  // The scalar's leading integer (as atoi, saturating beyond 64 bits; no
  // digits read as 0) is taken when min <= number <= max. A missing or empty
  // value counts as min - 1, so it is never taken.
  void GetInt(std::string_view key, int& target, int min, int max) const;
  // The number is compared unsigned against `max`; the target keeps 32 bits.
  // Numbers from INT_MIN to UINT32_MAX map to their low 32 bits (so "-1" and
  // "4294967295" read alike); numbers beyond that saturate at those ends. A
  // missing or empty value leaves the target.
  void GetUInt(std::string_view key, int& target, uint32_t max) const;
  // Empties the list, then takes every non-empty trimmed line of the block.
  void GetList(std::string_view key, std::vector<std::string>& list) const;

  // Appends the line and CR LF.
  void AppendLine(std::string_view line);
  void AppendBlankLine();
  // Scalar: key=value CR LF; block: key{ CR LF value CR LF } CR LF.
  void PutString(std::string_view key, std::string_view value, Form form);
  void PutInt(std::string_view key, int value);  // key=%d CR LF
  // key{ CR LF, each element and CR LF, } CR LF. Nothing is escaped: an
  // element holding "}" or a line break, or an empty one, does not read back.
  void PutList(std::string_view key, const std::vector<std::string>& list);

 private:
  std::string m_text;
};
