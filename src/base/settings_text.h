// The key=value and key{ ... } text document behind every settings file, the
// built-in defaults texts and the URL list file. There is no parse tree:
// every read searches the whole text again, and the first occurrence of a
// key wins. Line ends are CR LF. No character-set conversion happens.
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
  // Creates or truncates the file and writes the text. False on failure.
  bool Save(std::string_view path) const;

  const std::string& text() const { return m_text; }
  void SetText(std::string text) { m_text = std::move(text); }

  bool Contains(std::string_view s) const;
  std::string Between(std::string_view start, std::string_view end) const;

  void GetString(std::string_view key, std::string& target, Form form) const;
  void GetInt(std::string_view key, int& target, int min, int max) const;
  // The number is compared unsigned against `max`; the target keeps 32 bits.
  void GetUInt(std::string_view key, int& target, uint32_t max) const;
  void GetList(std::string_view key, std::vector<std::string>& list) const;

  void AppendLine(std::string_view line);
  void AppendBlankLine();
  void PutString(std::string_view key, std::string_view value, Form form);
  void PutInt(std::string_view key, int value);
  void PutList(std::string_view key, const std::vector<std::string>& list);

 private:
  std::string m_text;
};
