// The two built-in defaults texts, in the settings text format (CR LF line
// ends, code page 932). They stand in for a missing or unreadable master or
// profile file and refill the user-agent list, the user agent, the ban list
// and the advertising-removal rules of a profile that holds them empty.
//
// Both are constant byte strings that live for the whole process; any thread
// may read them.
#pragma once

#include <string_view>

// "l_ini_list" with the one element "default.ini/default", a blank line and
// "n_select_ini=0".
std::string_view MasterDefaultsText();

// "l_UserAgentList" (20 entries), "s_UserAgent", an empty "l_AcceptList",
// "l_BanList" (4 patterns) and "l_CM_Del" (19 advertising-removal rules),
// each followed by a blank line.
std::string_view ProfileDefaultsText();
