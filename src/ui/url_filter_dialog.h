// CUrlFilterDlg: the accept and ban wildcard lists of the crawl and their
// switches ("URLフィルタ").
//
// Works on the live Settings: "適用" writes b_AcceptURL, b_OnlyAccept,
// b_IgnoreURL, b_ShowIgnore (1 when checked, else 0) and rebuilds
// l_AcceptList and l_BanList from the two edits, one element per non-blank
// line, trimmed; "ｷｬﾝｾﾙ" or closing the window leaves the Settings untouched.
// GUI thread only; `settings` must outlive the dialog.
#pragma once

#include <QDialog>

#include "settings/settings.h"

class QCheckBox;
class QPlainTextEdit;

class UrlFilterDialog : public QDialog {
  Q_OBJECT

 public:
  UrlFilterDialog(Settings& settings, QWidget* parent = nullptr);

  void accept() override;

 private:
  Settings& m_settings;
  QCheckBox* m_acceptUrl;
  QPlainTextEdit* m_acceptList;
  QCheckBox* m_onlyAccept;
  QCheckBox* m_ignoreUrl;
  QPlainTextEdit* m_banList;
  QCheckBox* m_showIgnore;
};
