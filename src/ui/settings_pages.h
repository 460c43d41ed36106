// The seven pages of the settings dialog, in page-number order. Each page
// edits only the dialog's copy of the crawl options (see settings_page.h).
// GUI thread only.
#pragma once

#include <QString>
#include <utility>
#include <vector>

#include "ui/folder_chooser.h"
#include "ui/settings_page.h"

class SoundPlayer;

// Page 0 "設定": save location, what to fetch, site title, depth limit and
// the other crawl switches.
class GeneralPage : public SettingsPage {
  Q_OBJECT

 public:
  GeneralPage(Settings& copy, QWidget* parent);
  void Fill() override;
  void Apply() override;
  void SetFolderChooser(FolderChooser chooser) { m_chooseFolder = std::move(chooser); }

 private:
  void ChooseSaveFolder();
  void UpdateEnabling();

  std::vector<std::pair<QCheckBox*, int Settings::*>> m_flagBoxes;
  QComboBox* m_directory;
  QCheckBox* m_limitDepth;
  CDigitEdit* m_depth;
  QButtonGroup* m_titleType;
  QLineEdit* m_title;
  QCheckBox* m_makeTitleDir;
  FolderChooser m_chooseFolder = ChooseFolder;
};

// Page 1 "環境変数": request headers and the cookie.
class AgentPage : public SettingsPage {
  Q_OBJECT

 public:
  AgentPage(Settings& copy, QWidget* parent);
  void Fill() override;
  void Apply() override;

 private:
  void UpdateEnabling();

  QComboBox* m_userAgent;
  QCheckBox* m_random;
  QButtonGroup* m_refererMode;
  QLineEdit* m_referer;
  QLineEdit* m_accept;
  QLineEdit* m_language;
  QCheckBox* m_sendCookie;
  QLineEdit* m_cookieUrl;
  QLineEdit* m_cookieData;
};

// Page 2 "HTTP": proxy and Basic authentication.
class HttpPage : public SettingsPage {
  Q_OBJECT

 public:
  HttpPage(Settings& copy, QWidget* parent);
  void Fill() override;
  void Apply() override;

 private:
  void UpdateEnabling();

  QCheckBox* m_useProxy;
  QLineEdit* m_proxyAddress;
  QLineEdit* m_proxyPort;
  QCheckBox* m_auth;
  QLineEdit* m_authName;
  QLineEdit* m_authUser;
  QLineEdit* m_authPass;
  QCheckBox* m_noCertCheck;
  QCheckBox* m_compress;
};

// Page 3 "終了時処理": what happens when a crawl has finished.
class FinishPage : public SettingsPage {
  Q_OBJECT

 public:
  FinishPage(Settings& copy, QWidget* parent);
  ~FinishPage() override;
  void Fill() override;
  void Apply() override;
  // "試聴" plays through this player (not owned; null: the button does
  // nothing).
  void SetSoundPlayer(SoundPlayer* player) { m_player = player; }
  // Stops a preview that may still be playing; the dialog calls it on close.
  void StopPreview();

 private:
  void BrowseWave();
  void PlayPreview();
  void UpdateEnabling();

  QCheckBox* m_exitWindows;
  QCheckBox* m_soundWave;
  QLineEdit* m_waveFile;
  QCheckBox* m_showMessage;
  SoundPlayer* m_player = nullptr;
};

// Page 4 "タイマー": the timed start.
class TimerPage : public SettingsPage {
  Q_OBJECT

 public:
  TimerPage(Settings& copy, QWidget* parent);
  void Fill() override;
  void Apply() override;

 private:
  void UpdateEnabling();

  QCheckBox* m_autoTimer;
  QCheckBox* m_daySpecified;
  CDigitEdit* m_day;
  QButtonGroup* m_amPm;
  CDigitEdit* m_hour;
  CDigitEdit* m_minute;
};

// Page 5 "保存": log names, where the logs go, link rewriting.
class LogPage : public SettingsPage {
  Q_OBJECT

 public:
  LogPage(Settings& copy, QWidget* parent);
  void Fill() override;
  void Apply() override;

 private:
  void UpdateEnabling();

  QCheckBox* m_htmlLog;
  QLineEdit* m_logName;
  QCheckBox* m_errorLog;
  QLineEdit* m_errorLogName;
  QCheckBox* m_exeDir;
  QCheckBox* m_saveDir;
  QButtonGroup* m_rewrite;
};

// Page 6 "ダウンロード": waits, stall re-get, size limits, default page,
// retries.
class DownloadPage : public SettingsPage {
  Q_OBJECT

 public:
  DownloadPage(Settings& copy, QWidget* parent);
  void Fill() override;
  void Apply() override;

 private:
  QComboBox* m_waitNormal;
  QComboBox* m_waitHtml;
  QComboBox* m_waitCgi;
  QLineEdit* m_regetSecond;
  QCheckBox* m_upperSize;
  CDigitEdit* m_upperSizeValue;
  QCheckBox* m_bottomSize;
  CDigitEdit* m_bottomSizeValue;
  QLineEdit* m_defaultPage;
  CDigitEdit* m_retryCount;
};
