// Removal of the advertising blocks that free hosting services put into the
// pages they serve, by the user's rules (l_CM_Del).
//
// A rule is "server;start;startInComment;end;endInComment;beforeHtml;
// afterHtml" (missing fields empty, a trailing ";" ignored, a flag set only
// when it is exactly "1"). It applies to pages of servers whose name holds
// the first field. It either cuts everything before the document start
// ("<!doctype" or "<html"), everything after the first "</html>", or every
// block from a start marker to an end marker, each marker plain or found
// inside an HTML comment (the block then reaching to that comment's
// "<!--" or "-->"). In the markers, "\r", "\n" and "\t" stand for CR, LF
// and TAB; they match with ASCII letters folded, double-byte characters
// exactly. A plain end marker that is empty removes nothing (it would find
// the same block forever).
//
// Rules apply in list order, each to the result of the one before; every
// rule takes time linear in the page. Pure apart from the page edit;
// thread-safe for distinct pages.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/mem_buffer.h"

// The seven fields of a rule as they are written, markers not yet unescaped
// (the rule editor shows and stores them so).
struct AdRuleFields {
  std::string server;
  std::string start;
  bool startInComment = false;
  std::string end;
  bool endInComment = false;
  bool beforeHtml = false;
  bool afterHtml = false;
};

// Field by field up to the next ";" (the rest when there is none); a flag is
// set exactly when its field is "1". A missing trailing ";" reads the same.
AdRuleFields ParseAdRule(std::string_view rule);
// Every field followed by ";", flags as "1" or "0".
std::string FormatAdRule(const AdRuleFields& fields);

// How "\t" in a marker is read. A crawl reads it as a TAB; the local
// removal tool keeps the two characters, as it always has, so a rule written
// for one may differ on the other.
enum class TabEscape { Tab, Literal };

void ApplyAdRules(MemBuffer& page, std::string_view serverName,
                  const std::vector<std::string>& rules, TabEscape tabs = TabEscape::Tab);
