// Small helpers shared by the widget tests.
#pragma once

#include <QListWidget>
#include <QString>
#include <QStringList>
#include <QtTest>
#include <string>

#include "settings/settings.h"
#include "ui/qt_text.h"

// Declares `var` as the child of `root` named `name`, failing the test when
// there is none.
#define FIND(var, Type, root, name)          \
  auto* var = (root).findChild<Type*>(name); \
  QVERIFY2(var != nullptr, qPrintable(QStringLiteral("no control ") + (name)))

namespace widget_test {

inline std::string Sjis(const QString& text) { return ToCp932(text); }

inline QStringList ListTexts(const QListWidget* list) {
  QStringList texts;
  for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
  return texts;
}

inline QStringList AsQt(const StringList& list) {
  QStringList texts;
  for (const std::string& s : list) texts << FromCp932(s);
  return texts;
}

}  // namespace widget_test
