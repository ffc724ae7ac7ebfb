#pragma once

#include <string>
#include <string_view>

namespace tessarin {

// What a URL found in a page refers to.
struct LinkTarget {
  enum class Kind {
    Skipped,   // mailto:, tel:, javascript:, data:, or a link to the page itself
    External,  // another site: any other scheme, or a URL beginning with "//"
    Local,     // a file of this site
    Outside,   // a relative URL that climbs above the site's root
  };
  Kind kind = Kind::Skipped;
  // Local: the name below the site's root ("sub/a.htm"; "" for the root), decoded.
  std::string path;
  bool folder = false;  // Local: the URL ends with "/" (or names the root)
  bool hasFragment = false;
  std::string fragment;  // decoded, without the "#"
};

// Classifies a URL of the page installed as `pageName` ("sub/a.htm"; a folder, where a
// <base href> names one, ends with "/"). A relative or root-relative URL, or one beginning
// with the site's base URL, is local; its query is dropped and its path resolved against
// the page's folder. With `relativeElsewhere` (a <base href> naming another site) every
// URL that does not begin with the site's base URL is external.
LinkTarget ClassifyLink(std::string_view url, const std::string& pageName, const std::string& baseUrl,
                        bool relativeElsewhere = false);

// Whether an external URL can be checked over HTTP: it begins with http:// or https://.
bool IsHttpUrl(std::string_view url);

// The URL without its fragment, the form in which an external URL is checked once.
std::string_view WithoutFragment(std::string_view url);

}  // namespace tessarin
