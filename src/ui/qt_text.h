// The one crossing between the program's code page 932 strings and Qt's
// QString. Every widget converts its texts here and nowhere else.
//
// Conversions are lenient: a byte that does not decode (or a character code
// page 932 cannot hold) is carried through unchanged rather than dropped, so
// nothing the user typed or the engine reported silently disappears.
// Thread-safe.
#pragma once

#include <QString>
#include <string>
#include <string_view>

// Code page 932 bytes to a QString.
QString FromCp932(std::string_view text);
// A QString to code page 932 bytes.
std::string ToCp932(const QString& text);

// Multi-line text: Qt's editors use "\n" between lines, the program's texts
// (settings, list files, the engine) use "\r\n". ToCp932Crlf writes every
// line break as "\r\n"; FromCp932Lines accepts "\r\n", "\n" or a lone "\r".
std::string ToCp932Crlf(const QString& text);
QString FromCp932Lines(std::string_view text);
