#include "engine/save_dir.h"

#include <string>

#include "base/text_helpers.h"
#include "web/local_path.h"
#include "web/page_title.h"
#include "web/sjis_text.h"

namespace {

constexpr const char kFullWidthSlash[] = "\x81\x5e";  // "／"

// The rules a folder name must keep whatever escapes decoded into it: one
// component, never "." or "..", no NUL byte.
void KeepOneComponent(std::string& name) {
  std::erase(name, '\0');
  web::ReplaceSingleChar(name, '/', kFullWidthSlash);
  if (name == "." || name == "..") name = "_";
}

}  // namespace

std::string ReplaceDatePlaceholders(std::string_view text, const platform::CalendarTime& date) {
  std::string out = ReplaceAllExact(text, "$year", std::to_string(date.year));
  out = ReplaceAllExact(out, "$month", std::to_string(date.month));
  return ReplaceAllExact(out, "$day", std::to_string(date.day));
}

void PrepareSaveDir(CrawlJob& job, const platform::Clock& clock) {
  const Settings& settings = job.settings;
  std::string dir = ReplaceDatePlaceholders(settings.s_Directory, clock.NowLocal());
  if (dir.empty() || dir.back() != '/') dir += '/';
  if (settings.b_MakeTitleDir) {
    if (settings.n_HPTitleType == 1) {
      std::string folder = FallbackTitle(job.fetching.url);
      KeepOneComponent(folder);
      dir += folder;
    } else if (settings.n_HPTitleType == 2) {
      dir += settings.s_HPTitle;  // the user's own text, nested folders allowed
    }
    dir += '/';
  }
  job.saveDir = CollapseSlashes(dir);
}

std::string TitleFolderName(std::string_view title, bool dontConvPercent) {
  std::string name(title);
  if (!dontConvPercent) DecodeEscapes(name);
  web::ReplaceSingleChar(name, ':', "\x81\x46");  // "："
  web::ReplaceSingleChar(name, '.', "");
  web::ReplaceSingleChar(name, '<', "\x81\x83");  // "＜"
  web::ReplaceSingleChar(name, '>', "\x81\x84");  // "＞"
  web::ReplaceSingleChar(name, '#', "\x81\x94");  // "＃"
  web::ReplaceSingleChar(name, '"', "\x81\x68");  // "”"
  web::ReplaceSingleChar(name, '~', "");
  web::ReplaceSingleChar(name, '/', kFullWidthSlash);
  web::TrimWhite(name);
  SanitiseLocalName(name, dontConvPercent);
  // SanitiseLocalName decodes escapes once more, so a title such as
  // "%252E%252E" would come back as "..": apply the "." rule again.
  web::ReplaceSingleChar(name, '.', "");
  KeepOneComponent(name);
  if (name.empty() || name.back() != '/') name += '/';
  return name;
}
