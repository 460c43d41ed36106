#include "settings/defaults_texts.h"

namespace {

constexpr std::string_view kMasterDefaults =
    "l_ini_list{\r\n"
    "default.ini/default\r\n"
    "}\r\n"
    "\r\n"
    "n_select_ini=0\r\n";

// Advertising rules are seven fields, each followed by ";": server fragment,
// start string, start-in-comment, end string, end-in-comment, before-html,
// after-html (the form the rule editor writes). "\n" in a marker is the
// two characters backslash and n, turned into a line feed when applied.
// Every rule only cuts text between exact markers of one hosting service, so
// a page from any other server is never touched.
constexpr std::string_view kProfileDefaults =
    "l_UserAgentList{\r\n"
    "Opera/8.5 (Windows NT 5.0; U; ja)\r\n"
    "Opera/8.5 (Windows NT 5.1; U; ja)\r\n"
    "Mozilla/4.0 (compatible; MSIE 4.0; Windows 95)\r\n"
    "Mozilla/4.0 (compatible; MSIE 5.0; Mac_PowerPC)\r\n"
    "Mozilla/4.0 (compatible; MSIE 5.0; Windows NT 5.0)\r\n"
    "Mozilla/4.0 (compatible; MSIE 5.01; Windows NT 5.0)\r\n"
    "Mozilla/4.0 (compatible; MSIE 5.23; Mac_PowerPC)\r\n"
    "Mozilla/4.0 (compatible; MSIE 5.5; Windows 95)\r\n"
    "Mozilla/4.0 (compatible; MSIE 5.5; Windows NT 5.0)\r\n"
    "Mozilla/4.0 (compatible; MSIE 6.0; Windows 98)\r\n"
    "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 4.0)\r\n"
    "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)\r\n"
    "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)\r\n"
    "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1)\r\n"
    "Mozilla/5.0 (Windows; U; Win98; ja-JP; rv:1.7.12) Gecko/20050919 Firefox/1.0.7\r\n"
    "Mozilla/5.0 (Windows; U; Windows NT 5.0; ja-JP; rv:1.7.12) Gecko/20050919 Firefox/1.0.7\r\n"
    "Mozilla/5.0 (Windows; U; Windows NT 5.1; en-US; rv:1.8) Gecko/20051107 Firefox/1.5\r\n"
    "Mozilla/5.0 (Windows; U; Windows NT 5.1; ja; rv:1.8) Gecko/20051107 Firefox/1.5\r\n"
    "Mozilla/5.0 (Windows; U; Windows NT 5.1; ja-JP; rv:1.7.3) Gecko/20040910\r\n"
    "Mozilla/5.0 (Windows; U; Windows NT 5.2; ja-JP; rv:1.7.10) Gecko/20050717 Firefox/1.0.6\r\n"
    "}\r\n"
    "\r\n"
    "s_UserAgent=Mozilla/4.7 [ja] (Win98; I)\r\n"
    "\r\n"
    "l_AcceptList{\r\n"
    "}\r\n"
    "\r\n"
    "l_BanList{\r\n"
    "*.cgi\r\n"
    "*.asp\r\n"
    "*.pl\r\n"
    "*.php\r\n"
    "}\r\n"
    "\r\n"
    "l_CM_Del{\r\n"
    // Banners put in front of the document: keep from the doctype or <html> on.
    "tok2.com;;0;;0;1;0;\r\n"
    "fc2web.com;;0;;0;1;0;\r\n"
    // A second document appended after the page's own </html>.
    "hp.infoseek.co.jp;;0;;0;0;1;\r\n"
    // Ad blocks framed by the host's marker comments.
    "geocities.jp;geoguide ad start;1;geoguide ad end;1;0;0;\r\n"
    "geocities.co.jp;geoguide ad start;1;geoguide ad end;1;0;0;\r\n"
    "tripod.co.jp;BEGIN LYCOS EMBEDDED AD;1;END LYCOS EMBEDDED AD;1;0;0;\r\n"
    "fc2.com;FC2 ADVERTISEMENT START;1;FC2 ADVERTISEMENT END;1;0;0;\r\n"
    "xrea.com;xrea ad begin;1;xrea ad end;1;0;0;\r\n"
    "hoops.ne.jp;hoops banner start;1;hoops banner end;1;0;0;\r\n"
    "cool.ne.jp;cool ad start;1;cool ad end;1;0;0;\r\n"
    "freett.com;freett ad start;1;freett ad end;1;0;0;\r\n"
    "k-free.net;k-free ad start;1;k-free ad end;1;0;0;\r\n"
    "land.to;land.to ad start;1;land.to ad end;1;0;0;\r\n"
    // A footer banner that runs to the end of the body.
    "easter.ne.jp;easter footer banner;1;</body>;0;0;0;\r\n"
    // Fixed pieces of markup the host writes around its banner.
    "hp.vector.co.jp;<IFRAME SRC=\"http://ad.vector.co.jp/;0;</IFRAME>\\n;0;0;0;\r\n"
    "inetmode.com;<center><a href=\"http://www.inetmode.com/\" target=\"_top\">;0;"
    "</a></center>;0;0;0;\r\n"
    "jpn.ph;<NOSCRIPT>\\n<a href=\"http://www.jpn.ph/\">;0;</a>\\n</NOSCRIPT>;0;0;0;\r\n"
    "atpages.jp;<SCRIPT language=\"JavaScript\" src=\"http://ad.atpages.jp/;0;"
    "</SCRIPT>;0;0;0;\r\n"
    "0zero.jp;<SCRIPT type=\"text/javascript\">\\n<!--\\nzero_ad_;0;//-->\\n</SCRIPT>;0;0;0;\r\n"
    "}\r\n"
    "\r\n";

}  // namespace

std::string_view MasterDefaultsText() { return kMasterDefaults; }

std::string_view ProfileDefaultsText() { return kProfileDefaults; }
