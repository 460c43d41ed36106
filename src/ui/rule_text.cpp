/*
 * Converts between edit-box text and code page 932 list elements: StorableElement strips "}" and
 * line breaks, and JoinLines rebuilds multi-line text.
 */
#include "ui/rule_text.h"

#include "ui/qt_text.h"

std::string StorableElement(const QString& text) {
  QString cleaned = text;
  cleaned.remove(u'}');
  cleaned.remove(u'\r');
  cleaned.remove(u'\n');
  return ToCp932(cleaned);
}

QString JoinLines(const StringList& list) {
  QString text;
  for (const std::string& element : list) text += FromCp932(element) + u'\n';
  return text;
}
