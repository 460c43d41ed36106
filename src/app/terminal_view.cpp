#include "app/terminal_view.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdint>

#include "app/cli_language.h"
#include "platform/charset.h"

namespace {

// Control characters shown as "\xNN" text: URLs, titles and status texts
// come from servers, and an escape sequence among them would drive the
// terminal (clear the screen, retitle the window, fake earlier output).
// Both the C0 set with DEL and the C1 set (U+0080 to U+009F in UTF-8) are
// covered.
std::string EscapeControls(std::string utf8) {
  auto isControl = [&utf8](size_t i, size_t& length) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    length = 1;
    if (c < 0x20 || c == 0x7F) return true;
    if (c == 0xC2 && i + 1 < utf8.size()) {
      const unsigned char next = static_cast<unsigned char>(utf8[i + 1]);
      length = 2;
      return next >= 0x80 && next <= 0x9F;
    }
    return false;
  };
  size_t length = 0;
  bool any = false;
  for (size_t i = 0; i < utf8.size() && !any; ++i) any = isControl(i, length);
  if (!any) return utf8;
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    if (isControl(i, length)) {
      const unsigned char shown = static_cast<unsigned char>(utf8[i + length - 1]);
      char text[8];
      std::snprintf(text, sizeof text, "\\x%02X", shown);
      out += text;
    } else {
      out.append(utf8, i, length);
    }
    i += length;
  }
  return out;
}

}  // namespace

std::string TerminalText(const std::string& sjis) {
  // Most of what is printed is ASCII (URLs, paths, counts): no converter is
  // opened for it.
  bool ascii = true;
  for (char c : sjis) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) return EscapeControls(sjis);
  return EscapeControls(
      platform::ConvertEncodingLenient(sjis, platform::Encoding::Cp932, platform::Encoding::Utf8));
}

namespace {

int TerminalWidth(std::FILE* out) {
  winsize size{};
  if (ioctl(fileno(out), TIOCGWINSZ, &size) == 0 && size.ws_col > 20) return size.ws_col;
  return 80;
}

// The columns a terminal gives one code point: two for the East Asian wide
// and full-width ranges (kana, kanji, hangul, full-width forms), one
// otherwise. The status line is rewritten in place with "\r", so it must
// never reach the last column: a wrapped line would be left behind at every
// redraw.
int Columns(uint32_t code) {
  const bool wide = (code >= 0x1100 && code <= 0x115F) || (code >= 0x2E80 && code <= 0x303E) ||
                    (code >= 0x3041 && code <= 0x33FF) || (code >= 0x3400 && code <= 0x4DBF) ||
                    (code >= 0x4E00 && code <= 0x9FFF) || (code >= 0xA000 && code <= 0xA4CF) ||
                    (code >= 0xAC00 && code <= 0xD7A3) || (code >= 0xF900 && code <= 0xFAFF) ||
                    (code >= 0xFE30 && code <= 0xFE4F) || (code >= 0xFF00 && code <= 0xFF60) ||
                    (code >= 0xFFE0 && code <= 0xFFE6) || (code >= 0x1F300 && code <= 0x1F64F) ||
                    (code >= 0x20000 && code <= 0x3FFFD);
  return wide ? 2 : 1;
}

}  // namespace

std::string CutToColumns(const std::string& utf8, int columns) {
  int used = 0;
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    size_t length = 1;
    uint32_t code = lead;
    if (lead >= 0xF0) {
      length = 4;
      code = lead & 0x07;
    } else if (lead >= 0xE0) {
      length = 3;
      code = lead & 0x0F;
    } else if (lead >= 0xC0) {
      length = 2;
      code = lead & 0x1F;
    }
    for (size_t k = 1; k < length && i + k < utf8.size(); ++k) {
      code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    used += Columns(code);
    if (used > columns) return utf8.substr(0, i);
    i += length;
  }
  return utf8;
}

TerminalView::TerminalView(std::FILE* out, bool interactive)
    : m_out(out), m_interactive(interactive) {}

void TerminalView::PrintLine(const std::string& utf8) {
  if (m_interactive && m_statusShown) std::fputs("\r\x1b[K", m_out);
  std::fputs(utf8.c_str(), m_out);
  std::fputc('\n', m_out);
  m_statusShown = false;
  if (m_interactive) RedrawStatus();
  std::fflush(m_out);
}

void TerminalView::RedrawStatus() {
  if (!m_interactive) return;
  std::string line = Say("remaining ", "残り ") + std::to_string(m_remaining) +
                     Say("  fetched ", "  取得 ") + std::to_string(m_fetched) +
                     Say("  errors ", "  エラー ") + std::to_string(m_errors);
  if (!m_url.empty() && m_url != "-") line += "  " + m_url;
  if (!m_bytes.empty() && m_bytes != "-") line += "  " + m_bytes;
  line = CutToColumns(line, TerminalWidth(m_out) - 1);
  std::fputs("\r\x1b[K", m_out);
  std::fputs(line.c_str(), m_out);
  std::fflush(m_out);
  m_statusShown = true;
}

void TerminalView::FinishLine() {
  std::lock_guard<std::mutex> guard(m_mutex);
  if (m_interactive && m_statusShown) {
    std::fputc('\n', m_out);
    std::fflush(m_out);
  }
  m_statusShown = false;
}

void TerminalView::SetStatusText(int code) {
  std::lock_guard<std::mutex> guard(m_mutex);
  if (code == STATUS_DOWNLOADING) return;
  if (CliSpeaksJapanese()) {
    PrintLine(TerminalText(StatusTextCaption(code)));
    return;
  }
  // The window's captions, in the command line's English.
  switch (code) {
    case STATUS_WAITING:
      PrintLine("Waiting");
      break;
    case STATUS_FINISHED:
      PrintLine("Download finished");
      break;
    case STATUS_NOTHING:
      PrintLine("Nothing could be downloaded");
      break;
    case STATUS_STOPPED:
      PrintLine("Download stopped");
      break;
    default:
      break;
  }
}

void TerminalView::ResetProgress() {
  std::lock_guard<std::mutex> guard(m_mutex);
  m_remaining = m_fetched = m_errors = 0;
  m_url.clear();
  m_bytes.clear();
}

void TerminalView::SetProgressField(ProgressField field, const std::string& text) {
  if (!m_interactive) return;  // only the rewritten line shows these fields
  std::lock_guard<std::mutex> guard(m_mutex);
  if (field == ProgressField::Url) {
    m_url = TerminalText(text);
  } else if (field == ProgressField::Bytes) {
    m_bytes = TerminalText(text);
  } else {
    return;
  }
  RedrawStatus();
}

void TerminalView::ShowCounters(int remaining, int fetched, int errors, int) {
  std::lock_guard<std::mutex> guard(m_mutex);
  m_remaining = remaining;
  m_fetched = fetched;
  m_errors = errors;
  RedrawStatus();
}

void TerminalView::AddErrorLine(const std::string& line, bool) {
  std::lock_guard<std::mutex> guard(m_mutex);
  PrintLine(Say("error: ", "エラー: ") + TerminalText(line));
}

void TerminalView::AddToSiteTree(const std::string& path, int size) {
  std::lock_guard<std::mutex> guard(m_mutex);
  if (m_interactive) return;
  PrintLine(Say("saved: ", "保存: ") + TerminalText(path) + " (" + std::to_string(size) +
            Say(" bytes)", " バイト)"));
}

void TerminalView::ShowMessage(const std::string& text) {
  std::lock_guard<std::mutex> guard(m_mutex);
  PrintLine(TerminalText(text));
}

void TerminalView::SetUiState(int state) {
  if (state != UI_RUNNING && m_crawlEnded) m_crawlEnded();
}
