// What the tool dialogs ask of the user outside their own window: message
// boxes, the confirmation, the folder chooser and the file chooser. Behind
// an interface so tests answer without a modal loop; QtToolPrompts is the
// real thing.
//
// GUI thread only. Paths cross here in display form (QString of the native
// name); PathFromDisplay and PathToDisplay convert to and from the
// program's code page 932 paths, so a name shown is the name on disk.
#pragma once

#include <QString>
#include <string>

class QWidget;

class ToolPrompts {
 public:
  virtual ~ToolPrompts() = default;
  // A short message with an OK button, an empty caption, kept on top.
  virtual void ShowMessage(QWidget* parent, const QString& text) = 0;
  // OK / Cancel under the caption "確認"; true for OK.
  virtual bool AskConfirm(QWidget* parent, const QString& text) = 0;
  // The folder chooser opened on `startDir`; empty when cancelled.
  virtual QString ChooseFolder(QWidget* parent, const QString& startDir) = 0;
  // An open dialog for an existing "html file (*.html)"; empty when
  // cancelled.
  virtual QString ChooseHtmlFile(QWidget* parent, const QString& startPath) = 0;
};

class QtToolPrompts : public ToolPrompts {
 public:
  void ShowMessage(QWidget* parent, const QString& text) override;
  bool AskConfirm(QWidget* parent, const QString& text) override;
  QString ChooseFolder(QWidget* parent, const QString& startDir) override;
  QString ChooseHtmlFile(QWidget* parent, const QString& startPath) override;
};

// The internal path of a name typed or chosen in a dialog, and back.
std::string PathFromDisplay(const QString& text);
QString PathToDisplay(const std::string& path);

// The texts the tools show, shared with the tests.
namespace tool_text {
QString Finished();           // 終了しました
QString ConfirmRun();         // 実行します
QString DirectoryNotFound();  // ディレクトリが見つかりません
QString FileNotFound();       // ファイルが見つかりません
QString CannotWrite();        // ファイルに書き込めません
QString InvalidFileName();    // ファイル名が無効です
QString EnterFileName();      // 検索するファイル名を入力して下さい
QString Processing();         // 現在処理中
QString HtmlFileFilter();     // html file (*.html)
}  // namespace tool_text
