// Page 0 "設定" of the settings dialog.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/file_helpers.h"
#include "base/text_helpers.h"
#include "ui/digit_edit.h"
#include "ui/qt_text.h"
#include "ui/settings_pages.h"

namespace {

// The combo offers the first eight remembered folders. A new folder drops
// the ninth element before it goes to the front, so the list settles at nine.
constexpr int kShownPastDirs = 8;

// Describes one flag check box: the object name passed to MakeCheck, the int field of Settings it
// mirrors, and its caption as UTF-16 text.
struct FlagBoxDef {
  const char* key;
  int Settings::*field;
  const char16_t* caption;
};

// Builds a titled group with one check box per entry, in array order, and appends each box with
// its field to boxes, so the constructor's later loop connects these boxes like every other flag
// box.
QGroupBox* FetchGroup(QWidget* parent, const QString& title, const FlagBoxDef (&defs)[3],
                      std::vector<std::pair<QCheckBox*, int Settings::*>>& boxes) {
  auto* group = new QGroupBox(title, parent);
  auto* layout = new QVBoxLayout(group);
  for (const FlagBoxDef& def : defs) {
    QCheckBox* box = MakeCheck(group, QString::fromUtf16(def.caption), def.key);
    layout->addWidget(box);
    boxes.emplace_back(box, def.field);
  }
  return group;
}

}  // namespace

// Every two-state option is registered in m_flagBoxes before the connect loop runs, so a box added
// after that loop would get no click handler; Fill runs last to show the copy's values.
GeneralPage::GeneralPage(Settings& copy, QWidget* parent) : SettingsPage(copy, parent) {
  auto* layout = new QGridLayout(this);

  auto* saveGroup = new QGroupBox(QStringLiteral("ファイルの保存先"), this);
  auto* saveLayout = new QHBoxLayout(saveGroup);
  m_directory = MakeEditableCombo(saveGroup, "s_Directory");
  // Nine rows, one more than Fill adds, so after Apply puts a new folder on top the whole list
  // still shows without scrolling.
  m_directory->setMaxVisibleItems(kShownPastDirs + 1);
  auto* browse = new QPushButton(QStringLiteral("..."), saveGroup);
  browse->setObjectName(QStringLiteral("chooseFolder"));
  browse->setFixedWidth(32);
  saveLayout->addWidget(m_directory, 1);
  saveLayout->addWidget(browse);
  layout->addWidget(saveGroup, 0, 0, 1, 2);

  static constexpr FlagBoxDef kSrc[3] = {{"b_else_src", &Settings::b_else_src, u"外部サーバ"},
                                         {"b_query_src", &Settings::b_query_src, u"クエリー"},
                                         {"b_updir_src", &Settings::b_updir_src, u"上位階層"}};
  static constexpr FlagBoxDef kHref[3] = {{"b_else_href", &Settings::b_else_href, u"外部サーバ"},
                                          {"b_query_href", &Settings::b_query_href, u"クエリー"},
                                          {"b_updir_href", &Settings::b_updir_href, u"上位階層"}};
  auto* fetchRow = new QHBoxLayout;
  fetchRow->addWidget(FetchGroup(this, QStringLiteral("取得するファイル類"), kSrc, m_flagBoxes));
  fetchRow->addWidget(FetchGroup(this, QStringLiteral("取得するHTML類"), kHref, m_flagBoxes));
  layout->addLayout(fetchRow, 1, 0);

  auto* titleGroup = new QGroupBox(QStringLiteral("HPタイトル"), this);
  auto* titleLayout = new QGridLayout(titleGroup);
  m_titleType = new QButtonGroup(this);
  titleLayout->addWidget(MakeRadio(titleGroup, QStringLiteral("トップページのタイトル"),
                                   "n_HPTitleType", 0, m_titleType),
                         0, 0, 1, 2);
  titleLayout->addWidget(
      MakeRadio(titleGroup, QStringLiteral("URLから作成"), "n_HPTitleType", 1, m_titleType), 1, 0,
      1, 2);
  titleLayout->addWidget(
      MakeRadio(titleGroup, QStringLiteral("直接入力"), "n_HPTitleType", 2, m_titleType), 2, 0);
  m_title = MakeEdit(titleGroup, "s_HPTitle");
  titleLayout->addWidget(m_title, 2, 1);
  m_makeTitleDir =
      MakeCheck(titleGroup, QStringLiteral("HPタイトルの保存フォルダを自動作成"), "b_MakeTitleDir");
  titleLayout->addWidget(m_makeTitleDir, 3, 0, 1, 2);
  m_flagBoxes.emplace_back(m_makeTitleDir, &Settings::b_MakeTitleDir);
  layout->addWidget(titleGroup, 1, 1);

  auto* options = new QVBoxLayout;
  auto* depthRow = new QHBoxLayout;
  m_limitDepth = MakeCheck(this, QStringLiteral("階層を限定する"), "n_DownDepth");
  m_depth = MakeDigitEdit(this, "n_Depth", CDigitEdit::kDefaultMaxLength);
  m_depth->setFixedWidth(56);
  depthRow->addWidget(m_limitDepth);
  depthRow->addWidget(m_depth);
  depthRow->addWidget(new QLabel(QStringLiteral("階層まで"), this));
  depthRow->addStretch(1);
  options->addLayout(depthRow);
  // The depth limit shares the flag table through n_DownDepth; its click handler also runs
  // UpdateEnabling, which enables or disables the depth edit.
  m_flagBoxes.emplace_back(m_limitDepth, &Settings::n_DownDepth);

  static constexpr FlagBoxDef kOptions[] = {
      {"b_FileSizeDown", &Settings::b_FileSizeDown, u"元よりサイズが小さければ上書きしない"},
      {"b_AutoReget", &Settings::b_AutoReget, u"一定時間停止していたら自動的に再取得"},
      {"b_UpdateFile", &Settings::b_UpdateFile, u"ファイルが更新されているか確認"},
      {"b_SavedFrom", &Settings::b_SavedFrom, u"HTMLに保存元を記録"},
      {"b_blog_calendar", &Settings::b_blog_calendar, u"ブログのカレンダー機能を辿らない"},
      {"b_DisableReadMeta", &Settings::b_DisableReadMeta, u"HTMLのMETAタグを読まない"},
      {"b_DontConvPercent", &Settings::b_DontConvPercent, u"URLの％を変換しない"},
      {"b_GetRedirect", &Settings::b_GetRedirect, u"リダイレクトを同じファイル名で落とす"}};
  auto* optionGrid = new QGridLayout;
  int index = 0;
  for (const FlagBoxDef& def : kOptions) {
    QCheckBox* box = MakeCheck(this, QString::fromUtf16(def.caption), def.key);
    // Fills columns of four: index 5 goes to row 1, column 1, so the eight options make two
    // columns.
    optionGrid->addWidget(box, index % 4, index / 4);
    m_flagBoxes.emplace_back(box, def.field);
    ++index;
  }
  options->addLayout(optionGrid);
  layout->addLayout(options, 2, 0, 1, 2);
  layout->setRowStretch(3, 1);

  // A click writes the flag into the copy at once.
  for (const auto& [box, field] : m_flagBoxes) {
    // The init-capture copies the member pointer into the lambda; a click writes the flag into the
    // copy before any Apply and refreshes which edits are enabled.
    connect(box, &QCheckBox::clicked, this, [this, field = field](bool checked) {
      m_copy.*field = FlagOf(checked);
      UpdateEnabling();
    });
  }
  connect(m_titleType, &QButtonGroup::idClicked, this, [this] { UpdateEnabling(); });
  connect(browse, &QPushButton::clicked, this, [this] { ChooseSaveFolder(); });

  Fill();
}

void GeneralPage::Fill() {
  // A box is checked only when its field is exactly 1; any other stored value shows unchecked.
  for (const auto& [box, field] : m_flagBoxes) box->setChecked(m_copy.*field == 1);
  m_depth->setText(QString::number(m_copy.n_Depth));

  m_directory->clear();
  // With no remembered folders the list holds just the current folder; otherwise it holds at most
  // the first eight remembered ones, and the edit text shows s_Directory either way.
  if (m_copy.l_PastSaveDir.empty()) {
    m_directory->addItem(FromCp932(m_copy.s_Directory));
  } else {
    const int shown = std::min<int>(kShownPastDirs, static_cast<int>(m_copy.l_PastSaveDir.size()));
    for (int i = 0; i < shown; ++i) m_directory->addItem(FromCp932(m_copy.l_PastSaveDir[i]));
  }
  m_directory->setEditText(FromCp932(m_copy.s_Directory));

  m_title->setText(FromCp932(m_copy.s_HPTitle));
  // An out-of-range type is reset to 0 in the copy itself, so the first radio is checked and Apply
  // stores 0 unless the user picks another.
  if (m_copy.n_HPTitleType < 0 || m_copy.n_HPTitleType > 2) m_copy.n_HPTitleType = 0;
  CheckRadio(m_titleType, m_copy.n_HPTitleType);
  UpdateEnabling();
}

void GeneralPage::Apply() {
  // Empty text is stored as s_Directory but never enters the history, and a folder already in the
  // history keeps its place instead of moving to the front.
  const std::string dir = ToCp932(m_directory->currentText());
  m_copy.s_Directory = dir;
  StringList& past = m_copy.l_PastSaveDir;
  if (!dir.empty() && !ListContains(dir, past)) {
    // Worked case: with nine remembered folders, index 8 is erased, leaving eight, and the new
    // folder at the front brings the list back to nine; the combo drops its ninth row only if it
    // has one.
    if (past.size() > static_cast<size_t>(kShownPastDirs)) {
      past.erase(past.begin() + kShownPastDirs);
      if (m_directory->count() > kShownPastDirs) m_directory->removeItem(kShownPastDirs);
    }
    past.insert(past.begin(), dir);
    m_directory->insertItem(0, FromCp932(dir));
    m_directory->setEditText(FromCp932(dir));
  }
  for (const auto& [box, field] : m_flagBoxes) m_copy.*field = FlagOf(box->isChecked());
  // The depth edit is read even while it is disabled.
  m_copy.n_Depth = StringToInt(ToCp932(m_depth->text()));
  m_copy.s_HPTitle = ToCp932(m_title->text());
  m_copy.n_HPTitleType = CheckedRadio(m_titleType, 0);
}

void GeneralPage::ChooseSaveFolder() {
  std::string start = ToCp932(m_directory->currentText());
  // A trailing slash is dropped before the directory test unless the text is one character long,
  // so "/" stays as it is.
  if (start.size() > 1 && start.back() == '/') start.pop_back();
  const QString startDir = IsDirectory(start) ? FromCp932(start) : QString();
  const QString chosen = m_chooseFolder(this, startDir);
  // A cancelled chooser returns empty and leaves the text; a chosen folder is only shown and
  // reaches s_Directory when Apply runs.
  if (!chosen.isEmpty()) m_directory->setEditText(chosen);
}

// Runs after each flag or title-type click and at the end of Fill, since setChecked does not emit
// clicked; the title edit is enabled only for id 2.
void GeneralPage::UpdateEnabling() {
  m_depth->setEnabled(m_limitDepth->isChecked());
  m_title->setEnabled(m_titleType->checkedId() == 2);
}
