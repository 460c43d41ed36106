// The dialog "広告削除設定に従ってローカルHTMLの広告を削除": applies the
// advertising-removal rules it was given to the saved files of a directory
// tree (tools/local_ad_removal.h).
//
// The run happens on the GUI thread, processing pending events between
// files. While it runs the caption reads "現在処理中" and a second run is
// refused; "ｷｬﾝｾﾙ" (or closing the window) stops the walk at its next step,
// after which the run ends as usual. GUI thread only; `prompts` must outlive
// the dialog.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QLineEdit;
class QPushButton;
class ToolPrompts;

class LocalAdRemovalDialog : public QDialog {
  Q_OBJECT

 public:
  // `rules` is a copy of l_CM_Del. The directory field starts at the
  // process's current directory, the pattern at "*.*htm*".
  LocalAdRemovalDialog(ToolPrompts& prompts, std::vector<std::string> rules,
                       QWidget* parent = nullptr);

  QLineEdit* directoryEdit() const { return m_directory; }
  QLineEdit* patternEdit() const { return m_pattern; }
  QPushButton* browseButton() const { return m_browse; }
  QPushButton* runButton() const { return m_run; }
  QPushButton* cancelButton() const { return m_cancel; }
  bool isRunning() const { return m_running; }
  const std::vector<std::string>& rules() const { return m_rules; }

 public slots:
  void Browse();
  void Run();
  void reject() override;

 private:
  ToolPrompts& m_prompts;
  std::vector<std::string> m_rules;
  QLineEdit* m_directory;
  QLineEdit* m_pattern;
  QPushButton* m_browse;
  QPushButton* m_run;
  QPushButton* m_cancel;
  bool m_running = false;
  bool m_stopRequested = false;
};
