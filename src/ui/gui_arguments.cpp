/*
 * Walks the arguments once, taking out --home, --version, --help and URLs and collecting the rest,
 * then tests only the first leftover for the quiet-mode switch.
 */
#include "ui/gui_arguments.h"

GuiArguments ParseGuiArguments(const QStringList& arguments) {
  GuiArguments parsed;
  QStringList rest;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    if (argument == QStringLiteral("--home")) {
      // A trailing --home with no value ends the parse at once with error set; later arguments are
      // not examined.
      if (i + 1 >= arguments.size()) {
        parsed.error = QStringLiteral("--home needs a directory");
        return parsed;
      }
      parsed.home = arguments[++i];
      continue;
    }
    if (argument == QStringLiteral("--version")) {
      parsed.version = true;
      continue;
    }
    if (argument == QStringLiteral("--help") || argument == QStringLiteral("-h")) {
      parsed.help = true;
      continue;
    }
    if (argument.startsWith(QStringLiteral("--home="))) {
      // Seven is the length of "--home=", so "--home=/data" yields "/data".
      parsed.home = argument.mid(7);
      continue;
    }
    if (argument.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) ||
        argument.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive)) {
      parsed.urls << argument;
      continue;
    }
    rest << argument;
  }
  if (!rest.isEmpty()) {
    // ASCII-only lower-casing, as the switch has always been compared.
    QString first = rest.first();
    for (QChar& c : first) {
      if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) c = QChar(c.unicode() + 32);
    }
    // Any argument that comes after the first leftover has no effect on quiet mode.
    parsed.quietMode = first.contains(QStringLiteral("-start"));
  }
  return parsed;
}
