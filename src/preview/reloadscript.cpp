/*
 * Gathers the optional notice box and the reload script into one text and inserts it into the page
 * in a single step, the notice first.
 */
#include "preview/reloadscript.h"

#include <algorithm>
#include <cctype>

#include "model/textutil.h"

namespace tessarin {
namespace {

// The place of the last "</body>" in any letter case, or the end.
std::size_t ScriptPlace(const std::string& page) {
  static constexpr std::string_view kEnd = "</body>";
  const auto same = [](char a, char b) {
    // The casts matter: tolower is undefined for a negative char, which bytes of non-ASCII text
    // can be.
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  };
  const auto found = std::find_end(page.begin(), page.end(), kEnd.begin(), kEnd.end(), same);
  // Without a match find_end gives page.end(), so the offset is the page's size and the insert
  // appends.
  return static_cast<std::size_t>(found - page.begin());
}

}  // namespace

void AddReloadScript(std::string& page, unsigned long long madeAt, const std::string& notice) {
  std::string added;
  if (!notice.empty()) {
    added +=
        "<div style=\"position:fixed;left:0;right:0;bottom:0;padding:0.5em;background:#fdd;color:#000;"
        "border-top:2px solid #c00;font:14px sans-serif;white-space:pre-wrap;z-index:2147483647\">";
    added += EscapeHtml(notice);
    added += "</div>";
  }
  added += "<script>new EventSource(\"";
  // A page at /sub/a.htm made at count 7 listens to /.tessarin/events/sub/a.htm?since=7.
  added += kEventsPath;
  added += "\"+location.pathname+\"?since=";
  added += std::to_string(madeAt);
  added += "\").addEventListener(\"reload\",function(){location.reload();});</script>";
  page.insert(ScriptPlace(page), added);
}

}  // namespace tessarin
