// CUrlEdit: the multi-line text control of the URL page, the result pages
// and the link viewer. Besides the editor's own undo it keeps one saved text
// of its own: the line commands and Replace save the whole text there before
// they rewrite it, and because rewriting the whole text empties the
// editor's undo, Undo then falls back to exchanging the shown text with the
// saved one (so a second Undo redoes).
//
// The right mouse button opens the command menu; Ctrl+F opens the search
// and Ctrl+H the replace dialog (the key then goes on to the editor as
// usual). Texts cross to the rest of the program as code page 932 with
// "\r\n" line ends.
//
// GUI thread only.
#pragma once

#include <QPlainTextEdit>
#include <string>
#include <string_view>

class QMenu;

class CUrlEdit : public QPlainTextEdit {
  Q_OBJECT

 public:
  // Command ids of the popup menu.
  enum Command {
    kUndo = 32790,
    kCut = 32791,
    kCopy = 32792,
    kPaste = 32793,
    kDelete = 32794,
    kSelectAll = 32795,
    kReplace = 32796,
    kSearch = 32800,
    kConvertToUrl = 32827,
    kSort = 32829,
    kDeleteBlankLines = 32844,
    kDeleteRepeatedLines = 32845,
  };

  explicit CUrlEdit(QWidget* parent = nullptr);

  // The whole text, code page 932, every line break as "\r\n".
  std::string Text() const;
  // Replaces the whole text ("\r\n", "\n" or "\r" line breaks); this
  // empties the editor's own undo, as every whole-text rewrite does.
  void SetText(std::string_view cp932);
  // The selection, code page 932 with "\r\n" line breaks.
  std::string SelectedText() const;

  // The saved text of the line commands and whether one is saved.
  const QString& ownUndoText() const { return m_undoCopy; }
  bool hasOwnUndo() const { return m_ownUndo; }

  // The popup menu, built fresh each time (the caller owns it); every
  // action carries its command id as data.
  QMenu* CreateCommandMenu(QWidget* parent);

 public slots:
  void RunCommand(int id);
  void Undo();
  void DeleteSelection();
  // The dialogs; on OK they call ReplaceAll / FindNext.
  void OnReplace();
  void OnSearch();
  // Replace every occurrence (case-sensitive, left to right, not
  // overlapping); the previous text becomes the saved text even when
  // nothing changes.
  void ReplaceAll(const QString& before, const QString& after);
  // Selects the next occurrence after the selection, wrapping round to the
  // start once; false (nothing changes) when it is nowhere.
  bool FindNext(const QString& text);
  void ConvertToUrls();
  void SortTextLines();
  void DeleteBlankTextLines();
  void DeleteRepeatedTextLines();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void SaveOwnUndo();
  // Puts back the whole text; the editor's undo history is emptied.
  void PutBack(const QString& text);
  void PutBackCp932(const std::string& text);
  void ShowMenuAt(const QPoint& globalPos);

  QString m_undoCopy;
  bool m_ownUndo = false;
};
