// The base of the seven pages of the settings dialog and the small builders
// they share.
//
// A page edits the dialog's copy of the crawl options and nothing else: Fill
// copies the copy into the controls (when the page is created and after a
// reset), Apply copies the controls back (on OK). Some controls also write
// the copy at once when clicked; Cancel discards the copy, so those writes
// never reach the live settings either.
//
// Every control that edits a field carries that field's key as its object
// name ("b_else_src", "n_Depth", ...); radio buttons add "_" and the value
// they stand for ("n_Referer_2"). GUI thread only.
#pragma once

#include <QString>
#include <QWidget>

#include "settings/settings.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QButtonGroup;
class CDigitEdit;

class SettingsPage : public QWidget {
  Q_OBJECT

 public:
  // `copy` must outlive the page.
  SettingsPage(Settings& copy, QWidget* parent);

  virtual void Fill() = 0;
  virtual void Apply() = 0;

 protected:
  Settings& m_copy;
};

// Builders: every one parents the control to `parent` and names it.
QCheckBox* MakeCheck(QWidget* parent, const QString& caption, const char* key);
QRadioButton* MakeRadio(QWidget* parent, const QString& caption, const char* key, int value,
                        QButtonGroup* group);
QLineEdit* MakeEdit(QWidget* parent, const char* key);
CDigitEdit* MakeDigitEdit(QWidget* parent, const char* key, int maxLength);
QComboBox* MakeEditableCombo(QWidget* parent, const char* key);

// Checks the radio of `group` whose id is `value`; with no such radio every
// radio of the group ends up unchecked.
void CheckRadio(QButtonGroup* group, int value);
// The id of the checked radio, or `fallback` when none is checked.
int CheckedRadio(const QButtonGroup* group, int fallback);

inline int FlagOf(bool checked) { return checked ? 1 : 0; }
