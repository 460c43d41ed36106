// The desktop program's command line: "--home DIR" (or "--home=DIR") picks
// the program directory; of the remaining arguments the first one decides
// quiet mode when it contains "-start" in any mix of letter cases (so
// "/AUTO-START" counts too). The value of --home is never taken for that
// test. "--version" asks only for the version, "--help" (or "-h") only for
// the usage text.
//
// Pure; thread-safe.
#pragma once

#include <QString>
#include <QStringList>

struct GuiArguments {
  QString home;  // empty when not given
  bool quietMode = false;
  bool version = false;  // "--version": print the version and exit
  bool help = false;     // "--help" or "-h": print the usage and exit
  // Arguments that are http:// or https:// URLs (a desktop hands them over
  // from a link dropped on the program): added to the URL editor. They are
  // never taken for the quiet-mode switch.
  QStringList urls;
  QString error;  // set when "--home" has no value
};

// `arguments` without the program name.
GuiArguments ParseGuiArguments(const QStringList& arguments);
