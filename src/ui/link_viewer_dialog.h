// The resizable window "選択されたHTMLファイルのリンクを表示": lists the links
// the crawler would find in one local file (tools/link_list.h), one per
// line, in a read-only text area that follows the window's size.
//
// GUI thread only; `prompts` must outlive the dialog.
#pragma once

#include <QDialog>
#include <string>

class CUrlEdit;
class QLineEdit;
class QPushButton;
class ToolPrompts;

class LinkViewerDialog : public QDialog {
  Q_OBJECT

 public:
  // `programDir` (code page 932) is where the throw-away crawl job takes
  // its defaults from.
  LinkViewerDialog(ToolPrompts& prompts, const std::string& programDir, QWidget* parent = nullptr);

  QLineEdit* pathEdit() const { return m_path; }
  QPushButton* browseButton() const { return m_browse; }
  QPushButton* runButton() const { return m_run; }
  CUrlEdit* linksView() const { return m_links; }

 public slots:
  void Browse();
  void Run();

 private:
  ToolPrompts& m_prompts;
  std::string m_programDir;
  QLineEdit* m_path;
  QPushButton* m_browse;
  QPushButton* m_run;
  CUrlEdit* m_links;
};
