// The version box ("Daveriv のバージョン情報"): product name and version, a
// short description, and the project's web-site link, which opens with the
// desktop's default action when clicked. The link is shown only when the
// project has a page (DAVERIV_HOMEPAGE set at configure time): a link to
// nowhere would only mislead. GUI thread only.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QUrl;

// "Daveriv" followed by the version label; the main window uses the same
// text as its title.
QString ProductNameAndVersion();

// The project's page as configured; empty when it has none.
QString ProjectHomepage();

class VersionDialog : public QDialog {
  Q_OBJECT

 public:
  using UrlOpener = std::function<void(const QUrl&)>;

  explicit VersionDialog(QWidget* parent = nullptr, const QString& homepage = ProjectHomepage());

  // Clicking the link calls this (default: QDesktopServices::openUrl; a
  // failure to open is ignored).
  void SetUrlOpener(UrlOpener opener) { m_openUrl = std::move(opener); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLabel* m_link = nullptr;
  UrlOpener m_openUrl;
};
