// CAdRuleDlg ("HTML広告削除設定"): the per-server advertising-removal rules
// (l_CM_Del) and their switch (b_CM_Delete).
//
// A rule is seven fields, each followed by ";": server text, start string,
// start-in-comment flag, end string, end-in-comment flag, before-html flag,
// after-html flag; flags are "1" or "0". The dialog edits a working copy of
// the list; the rule selected in the list box is "current" and its fields
// are in the edits on the right. "適用" puts the current rule back, writes
// b_CM_Delete and replaces l_CM_Del with the working copy; "ｷｬﾝｾﾙ" or closing
// leaves the Settings untouched. GUI thread only; `settings` must outlive
// the dialog.
#pragma once

#include <QDialog>
#include <string>

#include "settings/settings.h"
#include "web/ad_rules.h"

class QCheckBox;
class QLineEdit;
class QListWidget;

class AdRulesDialog : public QDialog {
  Q_OBJECT

 public:
  AdRulesDialog(Settings& settings, QWidget* parent = nullptr);

  void accept() override;

 private:
  AdRuleFields FieldsFromControls() const;
  void LoadFields(const AdRuleFields& fields);
  // Puts the current rule, rebuilt from the controls, back into the working
  // copy and the list box.
  void StoreCurrent();
  void Select(int row);
  void AddRule();
  void DeleteRule();
  void Move(int offset);
  void UpdateEnabling();

  Settings& m_settings;
  StringList m_working;
  int m_current = -1;
  bool m_updatingList = false;

  QCheckBox* m_enabled;
  QListWidget* m_rules;
  QLineEdit* m_server;
  QLineEdit* m_start;
  QCheckBox* m_startInComment;
  QLineEdit* m_end;
  QCheckBox* m_endInComment;
  QCheckBox* m_beforeHtml;
  QCheckBox* m_afterHtml;
};
