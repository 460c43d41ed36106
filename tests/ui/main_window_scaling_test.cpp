// The main window and its dialogs on a high-density screen: 2560 by
// 1600 pixels at 2x scaling (QT_SCALE_FACTOR=2), which leaves 1280 by 800
// logical pixels, the smallest desktop the window is made for. The offscreen
// platform is given that screen through its configuration file before the
// application starts, so the whole process runs at 2x as a user's would.
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <fstream>
#include <functional>
#include <memory>

#include "main_window_test_support.h"
#include "settings/profiles.h"
#include "tool_dialog_test_support.h"
#include "ui/ad_rules_dialog.h"
#include "ui/link_viewer_dialog.h"
#include "ui/local_ad_removal_dialog.h"
#include "ui/log_repair_dialog.h"
#include "ui/reference_html_dialog.h"
#include "ui/settings_dialog.h"
#include "ui/url_edit.h"
#include "ui/url_filter_dialog.h"
#include "ui/url_page.h"
#include "ui/url_replace_dialog.h"
#include "ui/version_dialog.h"

namespace {

constexpr int kPhysicalWidth = 2560;
constexpr int kPhysicalHeight = 1600;
constexpr int kScale = 2;

// Whether `inner` lies wholly inside `outer`, for the failure message.
QString Outside(const QRect& inner, const QRect& outer) {
  if (outer.contains(inner)) return QString();
  return QStringLiteral("%1,%2 %3x%4 is not inside %5,%6 %7x%8")
      .arg(inner.x())
      .arg(inner.y())
      .arg(inner.width())
      .arg(inner.height())
      .arg(outer.x())
      .arg(outer.y())
      .arg(outer.width())
      .arg(outer.height());
}

}  // namespace

class MainWindowScalingTest : public QObject {
  Q_OBJECT

 private slots:
  void screenIsTheOneAsked();
  void placementShowsEveryTabAndFits_data();
  void placementShowsEveryTabAndFits();
  void settingsDialogFits();
  void otherDialogsFit_data();
  void otherDialogsFit();
};

void MainWindowScalingTest::screenIsTheOneAsked() {
  // Guards the other tests: without the scale they would pass on a large
  // screen and prove nothing.
  const QScreen* screen = QGuiApplication::primaryScreen();
  QVERIFY(screen);
  QCOMPARE(screen->devicePixelRatio(), qreal(kScale));
  QCOMPARE(screen->geometry().size(), QSize(kPhysicalWidth / kScale, kPhysicalHeight / kScale));
}

void MainWindowScalingTest::placementShowsEveryTabAndFits_data() {
  QTest::addColumn<QRect>("saved");  // empty: the first start's defaults
  // Where the frame must end up when the saved placement does not fit;
  // empty when the window is centred (first start) or kept as saved.
  QTest::addColumn<QRect>("fitted");
  QTest::newRow("first start") << QRect() << QRect();
  // Saved at 1x on a 2560x1440 monitor, then opened at 2x on this one.
  QTest::newRow("saved on a larger desktop")
      << QRect(100, 50, 2000, 1400) << QRect(0, 0, 1280, 800);
  QTest::newRow("larger and reaching past the lower right")
      << QRect(900, 500, 1500, 900) << QRect(0, 0, 1280, 800);
  QTest::newRow("fits: kept as saved") << QRect(300, 200, 700, 450) << QRect();
}

void MainWindowScalingTest::placementShowsEveryTabAndFits() {
  QFETCH(QRect, saved);
  QFETCH(QRect, fitted);
  WindowRig rig;
  if (!saved.isNull()) {
    Settings settings;
    settings.programDir = rig.programDir();
    settings.ResetSettings();
    LoadMasterFile(settings);
    settings.n_x_pos = saved.x();
    settings.n_y_pos = saved.y();
    settings.n_x_size = saved.width();
    settings.n_y_size = saved.height();
    SaveMasterFile(settings);
  }
  MainWindow& window = rig.Make();
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QCOMPARE(window.devicePixelRatio(), qreal(kScale));

  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const QString outside = Outside(window.frameGeometry(), area);
  QVERIFY2(outside.isEmpty(), qPrintable(outside));
  if (saved.isNull()) {
    QVERIFY(qAbs(window.geometry().center().x() - area.center().x()) <= 2);
  } else if (fitted.isNull()) {
    QCOMPARE(window.geometry(), saved);
  } else {
    QCOMPARE(window.frameGeometry(), fitted);
  }

  // All six tabs side by side: the bar is as wide as it asks, every tab lies
  // inside it, and its scroll arrows stay hidden.
  QTabBar* bar = window.tabs()->tabBar();
  QCOMPARE(bar->count(), 6);
  QVERIFY2(bar->width() >= bar->sizeHint().width(),
           qPrintable(
               QStringLiteral("bar %1 < hint %2").arg(bar->width()).arg(bar->sizeHint().width())));
  for (int i = 0; i < bar->count(); ++i) {
    QVERIFY2(bar->rect().contains(bar->tabRect(i)), qPrintable(bar->tabText(i)));
  }
  for (const QToolButton* arrow : bar->findChildren<QToolButton*>()) {
    QVERIFY2(!arrow->isVisible(), "a scroll arrow is shown");
  }

  // The URL editor has room for several lines of URLs and is not cut off.
  CUrlEdit* editor = window.urlPage()->editor();
  QVERIFY(editor->isVisible());
  const int line = editor->fontMetrics().lineSpacing();
  QVERIFY2(editor->viewport()->height() >= 4 * line,
           qPrintable(QStringLiteral("editor %1 px high, lines of %2 px")
                          .arg(editor->viewport()->height())
                          .arg(line)));
  const QRect editorOnScreen(editor->mapToGlobal(QPoint(0, 0)), editor->size());
  const QString editorOutside = Outside(editorOnScreen, window.geometry());
  QVERIFY2(editorOutside.isEmpty(), qPrintable(editorOutside));
  if (saved.isNull()) SaveWindowPicture(window, "scaled-2x-main-window");
}

void MainWindowScalingTest::settingsDialogFits() {
  WindowRig rig;
  MainWindow& window = rig.Make();
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  QString problem = QStringLiteral("the settings dialog did not open");
  QTimer::singleShot(0, [&problem, area] {
    QTRY_VERIFY(qobject_cast<SettingsDialog*>(QApplication::activeModalWidget()));
    auto* dialog = qobject_cast<SettingsDialog*>(QApplication::activeModalWidget());
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    problem = Outside(dialog->frameGeometry(), area);
    // Not squeezed below what its controls need.
    const QSize needed = dialog->minimumSizeHint();
    if (problem.isEmpty() &&
        (dialog->width() < needed.width() || dialog->height() < needed.height())) {
      problem = QStringLiteral("dialog %1x%2 below its minimum %3x%4")
                    .arg(dialog->width())
                    .arg(dialog->height())
                    .arg(needed.width())
                    .arg(needed.height());
    }
    SaveWindowPicture(*dialog, "scaled-2x-settings-dialog");
    dialog->reject();
  });
  window.OnFetchSettings();
  QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

using DialogMaker = std::function<std::unique_ptr<QDialog>(Settings&, FakeToolPrompts&)>;
Q_DECLARE_METATYPE(DialogMaker)

void MainWindowScalingTest::otherDialogsFit_data() {
  QTest::addColumn<DialogMaker>("make");
  QTest::newRow("advertising rules") << DialogMaker(
      [](Settings& s, FakeToolPrompts&) { return std::unique_ptr<QDialog>(new AdRulesDialog(s)); });
  QTest::newRow("URL filters") << DialogMaker([](Settings& s, FakeToolPrompts&) {
    return std::unique_ptr<QDialog>(new UrlFilterDialog(s));
  });
  QTest::newRow("URL replacements") << DialogMaker([](Settings& s, FakeToolPrompts&) {
    return std::unique_ptr<QDialog>(new UrlReplaceDialog(s));
  });
  QTest::newRow("version") << DialogMaker(
      [](Settings&, FakeToolPrompts&) { return std::unique_ptr<QDialog>(new VersionDialog); });
  QTest::newRow("reference HTML") << DialogMaker([](Settings& s, FakeToolPrompts& p) {
    return std::unique_ptr<QDialog>(new ReferenceHtmlDialog(p, s.programDir));
  });
  QTest::newRow("history-log repair") << DialogMaker([](Settings& s, FakeToolPrompts& p) {
    return std::unique_ptr<QDialog>(new LogRepairDialog(p, s.programDir + "Log.html"));
  });
  QTest::newRow("link viewer") << DialogMaker([](Settings& s, FakeToolPrompts& p) {
    return std::unique_ptr<QDialog>(new LinkViewerDialog(p, s.programDir));
  });
  QTest::newRow("local advertising removal") << DialogMaker([](Settings&, FakeToolPrompts& p) {
    return std::unique_ptr<QDialog>(new LocalAdRemovalDialog(p, {}));
  });
}

void MainWindowScalingTest::otherDialogsFit() {
  QFETCH(DialogMaker, make);
  TempDir home;
  Settings settings;
  settings.programDir = home.path() + "/";
  settings.ResetSettings();
  FakeToolPrompts prompts;
  const std::unique_ptr<QDialog> dialog = make(settings, prompts);
  dialog->show();
  QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
  // Wherever the window manager puts it, it can be whole on the screen, and
  // it is not squeezed below what its controls need.
  const QSize area = QGuiApplication::primaryScreen()->availableGeometry().size();
  const QSize frame = dialog->frameGeometry().size();
  QVERIFY2(frame.width() <= area.width() && frame.height() <= area.height(),
           qPrintable(QStringLiteral("%1x%2").arg(frame.width()).arg(frame.height())));
  const QSize needed = dialog->minimumSizeHint();
  QVERIFY2(dialog->width() >= needed.width() && dialog->height() >= needed.height(),
           qPrintable(QStringLiteral("%1x%2 below %3x%4")
                          .arg(dialog->width())
                          .arg(dialog->height())
                          .arg(needed.width())
                          .arg(needed.height())));
}

int main(int argc, char** argv) {
  // The offscreen platform reads its screens from a JSON file; the scale
  // factor is the user's setting, as a desktop's 200% sets it.
  TempDir config;
  const std::string screens = config.path() + "/screens.json";
  std::ofstream(screens) << "{\"screens\": [{\"name\": \"hidpi\", \"x\": 0, \"y\": 0, \"width\": "
                         << kPhysicalWidth << ", \"height\": " << kPhysicalHeight
                         << ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}\n";
  qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + screens.c_str());
  qputenv("QT_SCALE_FACTOR", QByteArray::number(kScale));
  QApplication app(argc, argv);
  MainWindowScalingTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "main_window_scaling_test.moc"
