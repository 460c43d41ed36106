// Shared by the settings dialog tests: finding controls by the key they
// edit, reading and writing Settings fields by key, and fakes for the
// dialog's outside effects.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "base/settings_text.h"
#include "settings/defaults_texts.h"
#include "settings/settings.h"
#include "ui/desktop_effects.h"
#include "ui/qt_text.h"
#include "ui/user_prompts.h"
#include "ui/widget_test_support.h"

namespace settings_test {

using IntField = int Settings::*;
using StringField = std::string Settings::*;
using Field = std::variant<IntField, StringField>;

// The fields the tables name, by key.
inline const std::map<QString, Field>& Fields() {
  static const std::map<QString, Field> fields = {
      {"n_WaitTime", &Settings::n_WaitTime},
      {"n_Wait_HTML", &Settings::n_Wait_HTML},
      {"n_Wait_CGI", &Settings::n_Wait_CGI},
      {"n_RegetSecond", &Settings::n_RegetSecond},
      {"n_UpperSize", &Settings::n_UpperSize},
      {"n_BottomSize", &Settings::n_BottomSize},
      {"n_Depth", &Settings::n_Depth},
      {"n_RetryCnt", &Settings::n_RetryCnt},
      {"n_HPTitleType", &Settings::n_HPTitleType},
      {"n_Referer", &Settings::n_Referer},
      {"n_RewriteHTML", &Settings::n_RewriteHTML},
      {"s_DefaultPage", &Settings::s_DefaultPage},
      {"s_LogName", &Settings::s_LogName},
      {"s_ErrorLogName", &Settings::s_ErrorLogName},
      {"s_UserAgent", &Settings::s_UserAgent},
      {"s_Referer", &Settings::s_Referer},
      {"s_Accept", &Settings::s_Accept},
      {"s_AccLanguage", &Settings::s_AccLanguage},
      {"s_Cookie_URL", &Settings::s_Cookie_URL},
      {"b_Cookie_Data", &Settings::b_Cookie_Data},
      {"s_AuthName", &Settings::s_AuthName},
      {"s_AuthUser", &Settings::s_AuthUser},
      {"s_AuthPass", &Settings::s_AuthPass},
      {"s_WaveFile", &Settings::s_WaveFile},
      {"s_HPTitle", &Settings::s_HPTitle},
      {"s_Directory", &Settings::s_Directory},
  };
  return fields;
}

inline void SetField(Settings& s, const QString& key, const QString& value) {
  const Field& field = Fields().at(key);
  if (const auto* number = std::get_if<IntField>(&field)) {
    s.** number = value.toInt();
  } else {
    s.*std::get<StringField>(field) = ToCp932(value);
  }
}

inline QString GetField(const Settings& s, const QString& key) {
  const Field& field = Fields().at(key);
  if (const auto* number = std::get_if<IntField>(&field)) return QString::number(s.**number);
  return FromCp932(s.*std::get<StringField>(field));
}

// The text of a line edit or an editable combo box.
inline QString ControlText(QWidget* control) {
  if (auto* combo = qobject_cast<QComboBox*>(control)) return combo->currentText();
  return qobject_cast<QLineEdit*>(control)->text();
}

inline void SetControlText(QWidget* control, const QString& text) {
  if (auto* combo = qobject_cast<QComboBox*>(control)) {
    combo->setEditText(text);
  } else {
    qobject_cast<QLineEdit*>(control)->setText(text);
  }
}

// Settings as a loaded profile has them: the built-in user-agent list and a
// save directory.
inline Settings SampleSettings() {
  Settings s;
  s.s_Directory = "/srv/mirror/";
  const SettingsText defaults{std::string(ProfileDefaultsText())};
  defaults.GetList("l_UserAgentList", s.l_UserAgentList);
  return s;
}

class FakePrompts : public UserPrompts {
 public:
  explicit FakePrompts(bool answer) : m_answer(answer) {}
  void ShowMessage(QWidget*, const QString&) override {}
  bool AskConfirm(QWidget*, const QString& text) override {
    questions << text;
    return m_answer;
  }
  void ShowFinishMessage(QWidget*) override {}
  void RunShutdownCountdown(QWidget*) override {}
  std::string AskSaveListPath(QWidget*) override { return {}; }
  std::string AskOpenListPath(QWidget*) override { return {}; }

  QStringList questions;

 private:
  bool m_answer;
};

class FakeSoundPlayer : public SoundPlayer {
 public:
  bool PlayWave(const std::string& path) override {
    played.push_back(path);
    return true;
  }
  void Stop() override { ++stops; }

  std::vector<std::string> played;
  int stops = 0;
};

// Runs `answer` on the first modal widget of type T that opens from now on
// (the code under test opens its boxes with a modal loop of their own).
template <class T>
void WhenModal(const std::function<void(T*)>& answer) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, answer] {
    if (auto* widget = qobject_cast<T*>(QApplication::activeModalWidget())) {
      timer->stop();
      timer->deleteLater();
      answer(widget);
    }
  });
  timer->start();
}

}  // namespace settings_test
