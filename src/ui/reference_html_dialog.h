// The dialog "参照HTML作成": builds an index page of the files below a
// directory whose names match a list of patterns (tools/reference_html.h).
//
// The search runs on the GUI thread; between steps it processes pending
// events, and "ｷｬﾝｾﾙ" (or closing the window) during a run stops it without
// writing anything. GUI thread only; `prompts` must outlive the dialog.
#pragma once

#include <QDialog>
#include <string>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class ToolPrompts;

class ReferenceHtmlDialog : public QDialog {
  Q_OBJECT

 public:
  // `directory` (code page 932) pre-fills the directory field; the pattern
  // list starts with the default patterns.
  ReferenceHtmlDialog(ToolPrompts& prompts, const std::string& directory,
                      QWidget* parent = nullptr);

  QLineEdit* directoryEdit() const { return m_directory; }
  QCheckBox* pruneCheck() const { return m_prune; }
  QPlainTextEdit* patternsEdit() const { return m_patterns; }
  QPushButton* browseButton() const { return m_browse; }
  QPushButton* addDefaultsButton() const { return m_addDefaults; }
  QPushButton* runButton() const { return m_run; }
  QPushButton* cancelButton() const { return m_cancel; }
  bool isRunning() const { return m_running; }
  // The index written by the last run; empty when none was.
  const std::string& lastOutput() const { return m_lastOutput; }

 public slots:
  void Browse();
  void AddDefaults();
  void Run();
  void reject() override;

 private:
  ToolPrompts& m_prompts;
  QLineEdit* m_directory;
  QCheckBox* m_prune;
  QPlainTextEdit* m_patterns;
  QPushButton* m_browse;
  QPushButton* m_addDefaults;
  QPushButton* m_run;
  QPushButton* m_cancel;
  bool m_running = false;
  bool m_stopRequested = false;
  std::string m_lastOutput;
};
