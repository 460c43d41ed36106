// CAboutDlg ("Daveriv のバージョン情報"): product name and version, a short
// description, and the web-site link, which opens with the desktop's default
// action when clicked. GUI thread only.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QUrl;

// "Daveriv" followed by the version label; the main window uses the same
// text as its title.
QString ProductNameAndVersion();

class VersionDialog : public QDialog {
  Q_OBJECT

 public:
  using UrlOpener = std::function<void(const QUrl&)>;

  explicit VersionDialog(QWidget* parent = nullptr);

  // Clicking the link calls this (default: QDesktopServices::openUrl; a
  // failure to open is ignored).
  void SetUrlOpener(UrlOpener opener) { m_openUrl = std::move(opener); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLabel* m_link;
  UrlOpener m_openUrl;
};
