// The dialog "履歴HTMLの修正": removes the lines of a history log whose file
// is gone and the earlier lines of files linked again further down
// (tools/log_repair.h). The log is replaced only after the whole walk.
//
// The walk runs on the GUI thread, processing pending events between
// lines; "ｷｬﾝｾﾙ(&C)" (or closing the window) during a run stops it and leaves
// the log as it was. GUI thread only; `prompts` must outlive the dialog.
#pragma once

#include <QDialog>
#include <string>

class QLineEdit;
class QPushButton;
class ToolPrompts;

class LogRepairDialog : public QDialog {
  Q_OBJECT

 public:
  // `logPath` (code page 932) pre-fills the file field.
  LogRepairDialog(ToolPrompts& prompts, const std::string& logPath, QWidget* parent = nullptr);

  QLineEdit* pathEdit() const { return m_path; }
  QPushButton* browseButton() const { return m_browse; }
  QPushButton* runButton() const { return m_run; }
  QPushButton* cancelButton() const { return m_cancel; }
  bool isRunning() const { return m_running; }

 public slots:
  void Browse();
  void Run();
  void reject() override;

 private:
  ToolPrompts& m_prompts;
  QLineEdit* m_path;
  QPushButton* m_browse;
  QPushButton* m_run;
  QPushButton* m_cancel;
  bool m_running = false;
  bool m_stopRequested = false;
};
