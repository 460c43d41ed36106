/*
 * Converts between code page 932 bytes and QString by way of UTF-8 and normalises line breaks for
 * multi-line text.
 */
#include "ui/qt_text.h"

#include "platform/charset.h"

QString FromCp932(std::string_view text) {
  // Empty input returns at once, without calling the converter.
  if (text.empty()) return QString();
  const std::string utf8 =
      platform::ConvertEncodingLenient(text, platform::Encoding::Cp932, platform::Encoding::Utf8);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string ToCp932(const QString& text) {
  if (text.isEmpty()) return std::string();
  const QByteArray utf8 = text.toUtf8();
  return platform::ConvertEncodingLenient(std::string_view(utf8.constData(), utf8.size()),
                                          platform::Encoding::Utf8, platform::Encoding::Cp932);
}

std::string ToCp932Crlf(const QString& text) {
  QString normalised = text;
  // The order matters: pairs go first, so "\r\n" does not become two breaks. For example,
  // "a\r\nb\rc" becomes "a\nb\nc" and finally "a\r\nb\r\nc".
  normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  normalised.replace(QChar(u'\r'), QChar(u'\n'));
  // QTextCursor::selectedText() marks paragraph ends with U+2029.
  normalised.replace(QChar(0x2029), QChar(u'\n'));
  normalised.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return ToCp932(normalised);
}

QString FromCp932Lines(std::string_view text) {
  QString converted = FromCp932(text);
  converted.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  converted.replace(QChar(u'\r'), QChar(u'\n'));
  return converted;
}
