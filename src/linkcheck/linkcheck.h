#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace tessarin {

class AppState;

// One link that does not lead where it says: the page it stands in (its object's RefName
// and its installed name), the line, the URL as written (character references decoded)
// and why it is broken. A page that cannot be read at all is one entry with line 0 and no URL.
struct BrokenLink {
  std::string pageRef;
  std::string page;
  int line = 0;
  std::string url;
  std::string reason;
};

// The threads that parse pages by default: one per processor the process may use, up to
// four. Parsing is most of a check's time, and pages are parsed independently.
int DefaultLinkCheckWorkers();

struct LinkCheckSettings {
  bool external = false;  // also ask the servers of http(s) links
  std::chrono::milliseconds externalTimeout{10000};
  int workers = DefaultLinkCheckWorkers();  // threads that parse the pages
  // Show the progress window while the pages are read, with Cancel (fCancel) stopping it.
  bool showProgress = false;
};

inline constexpr const char* kCheckingLinksCaption = "Tessarin - Checking Links";

struct LinkCheckResult {
  int pages = 0;
  int links = 0;                   // every URL found, skipped ones included
  int externalSkipped = 0;         // external links that were not checked
  std::vector<BrokenLink> broken;  // in site order of the pages, then by line
  bool cancelled = false;          // Cancel stopped the check: nothing else is known
};

// Checks every link of the pages that installation puts on the target (its HTML files),
// as installation would bring them there: a relative or root-relative URL, or one beginning
// with the site's BaseUrl, must name an installed file or a folder with an index page, and
// its fragment an anchor of the page it names. A page that is due for generation, or was
// never generated, is rendered in memory as generation would make it. Changes nothing in
// the site and writes nothing.
LinkCheckResult CheckLinks(AppState& state, const LinkCheckSettings& settings);

// The result as lines of PAGE, LINE, URL and REASON separated by tabs; a tab or line break
// inside a field becomes a space.
std::string BrokenLines(const LinkCheckResult& result);

// Whether installation would put the file on the target as an HTML page, by its name.
bool IsHtmlName(const std::string& name);

}  // namespace tessarin
