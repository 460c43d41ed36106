// The three text pages of the result tabs, each a label over a CUrlEdit:
// CErrorPage (tab 3, failed fetches), CExcludedPage (tab 4, links the rules
// refused) and CAddUrlPage (tab 5, URLs to add to the crawl, with its
// "開始" button).
//
// Lines arrive from the engine through the view on the GUI thread and are
// appended without disturbing what the user has selected. The pages cap
// their size: the error page is emptied before a line when it holds more
// than 1000000 characters. GUI thread only.
#pragma once

#include <QWidget>
#include <string>

class QPushButton;
class CUrlEdit;

// Appends one line (a line end follows) to the end of an editor, keeping
// the user's cursor and selection where they were. The line is not an undo
// step of its own (engine output is not the user's edit), and the editor's
// undo history is emptied with it.
void AppendLineKeepingSelection(CUrlEdit* editor, const std::string& cp932Line);

class CErrorPage : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMaxCharacters = 1000000;

  explicit CErrorPage(QWidget* parent = nullptr);
  CUrlEdit* editor() const { return m_editor; }
  void Clear();
  // With `clearFirst`, or when the page already holds more than
  // kMaxCharacters, the page is emptied before the line is added.
  void AddLine(const std::string& line, bool clearFirst);

 private:
  CUrlEdit* m_editor;
};

class CExcludedPage : public QWidget {
  Q_OBJECT

 public:
  explicit CExcludedPage(QWidget* parent = nullptr);
  CUrlEdit* editor() const { return m_editor; }
  void Clear();
  void AddLine(const std::string& link, bool clearFirst);
  // The user's selection, code page 932 with "\r\n" line ends.
  std::string SelectedText() const;

 private:
  CUrlEdit* m_editor;
};

class CAddUrlPage : public QWidget {
  Q_OBJECT

 public:
  explicit CAddUrlPage(QWidget* parent = nullptr);
  CUrlEdit* editor() const { return m_editor; }
  QPushButton* startButton() const { return m_start; }

 signals:
  // "開始" (1072) with the page's whole text.
  void startRequested(const std::string& text);

 private:
  CUrlEdit* m_editor;
  QPushButton* m_start;
};
