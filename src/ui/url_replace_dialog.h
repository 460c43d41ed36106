// CUrlReplaceDlg ("URLの文字列を置き換え"): the text replacements applied to
// every URL when it is admitted, as pairs of "before" and "after".
//
// The dialog edits a working copy of l_ReplaceURL (a flat list: before,
// after, before, after, ...). "OK" writes b_ReplaceURL and, only when a pair
// was added or deleted, replaces l_ReplaceURL with the working copy; a list
// left untouched is not rewritten, so an odd element without a partner
// survives an OK without changes. "ｷｬﾝｾﾙ" or closing leaves the Settings
// untouched. GUI thread only; `settings` must outlive the dialog.
#pragma once

#include <QDialog>

#include "settings/settings.h"

class QCheckBox;
class QLineEdit;
class QListWidget;

class UrlReplaceDialog : public QDialog {
  Q_OBJECT

 public:
  UrlReplaceDialog(Settings& settings, QWidget* parent = nullptr);

  void accept() override;

 private:
  void AddPair();
  void DeletePair();

  Settings& m_settings;
  StringList m_working;
  bool m_modified = false;
  QCheckBox* m_enabled;
  QLineEdit* m_before;
  QLineEdit* m_after;
  QListWidget* m_pairs;
};
