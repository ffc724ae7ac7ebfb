/*
 * Decides from a URL's text alone whether a link is skipped, external, local or outside the site.
 * ClassifyLink first settles URLs of other servers and schemes, then cuts off fragment and query,
 * and hands the remaining path to Resolve. Resolve works on a stack of path parts that starts with
 * the page's folder, or empty for a URL counted from the root. No file is looked up here, so a
 * Local result says nothing about whether the target exists.
 */
#include "linkcheck/linkrules.h"

#include <vector>

#include "linkcheck/installedsite.h"

namespace tessarin {
namespace {

bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The URL's scheme in lower case, without the colon; empty when it has none.
std::string SchemeOf(std::string_view url) {
  if (url.empty() || !IsAlpha(url.front())) return {};
  for (std::size_t i = 1; i < url.size(); ++i) {
    const char c = url[i];
    if (c == ':') return LowerAscii(std::string(url.substr(0, i)));
    // A character that no scheme may hold ends the search, so the colon in "img/a:b.png" does not
    // make "img/a" a scheme.
    if (!IsAlpha(c) && !IsDigit(c) && c != '+' && c != '-' && c != '.') return {};
  }
  return {};
}

int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Turns "%41" into 4 * 16 + 1 = 65, the letter "A". A "%" without two hex digits after it is
// copied as it stands, so "100%" comes through unchanged.
std::string PercentDecoded(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      decoded += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

bool IsSkippedScheme(const std::string& scheme) {
  return scheme == "mailto" || scheme == "tel" || scheme == "javascript" || scheme == "data";
}

// Resolves the path part of a local URL against the folder (both in URL form, the path
// still encoded); false when a ".." climbs above the root.
bool Resolve(std::string_view path, const std::string& folder, LinkTarget& target) {
  std::vector<std::string> parts;
  // A path with a leading "/" starts from an empty stack, any other from the folder's parts. With
  // the folder "a/b", "../c.htm" pops "b" and gives "a/c.htm", while "../../../c.htm" finds the
  // stack empty at its third ".." and fails.
  if (path.empty() || path.front() != '/') {
    std::size_t at = 0;
    while (!folder.empty() && at <= folder.size()) {
      std::size_t end = folder.find('/', at);
      if (end == std::string::npos) end = folder.size();
      parts.push_back(folder.substr(at, end - at));
      at = end + 1;
    }
  }
  bool endsInFolder = path.empty() || path.back() == '/';
  std::size_t at = 0;
  while (at <= path.size()) {
    std::size_t end = path.find('/', at);
    if (end == std::string_view::npos) end = path.size();
    // Decoding comes before the tests for "." and "..", so "%2e%2e" climbs a level too.
    const std::string part = PercentDecoded(path.substr(at, end - at));
    at = end + 1;
    // Empty parts come from a leading, trailing or doubled "/"; dropping them makes "a//b" the
    // same as "a/b".
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (parts.empty()) return false;
      parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  // A last part of "." or ".." names a folder as well.
  const std::size_t last = path.rfind('/');
  const std::string_view lastPart = path.substr(last == std::string_view::npos ? 0 : last + 1);
  endsInFolder = endsInFolder || lastPart == "." || lastPart == "..";
  for (const std::string& part : parts) {
    if (!target.path.empty()) target.path += '/';
    target.path += part;
  }
  // An empty result is the root itself, which counts as a folder however the URL was written.
  target.folder = endsInFolder || target.path.empty();
  return true;
}

}  // namespace

bool IsHttpUrl(std::string_view url) {
  const std::string scheme = SchemeOf(url);
  return scheme == "http" || scheme == "https";
}

std::string_view WithoutFragment(std::string_view url) { return url.substr(0, url.find('#')); }

// Whether the URL begins with the base URL as a whole: "http://x.org/site" does not begin
// "http://x.org/sitemap.htm".
bool BeginsWithBase(std::string_view url, const std::string& baseUrl) {
  if (baseUrl.empty() || url.substr(0, baseUrl.size()) != baseUrl) return false;
  if (baseUrl.back() == '/' || url.size() == baseUrl.size()) return true;
  const char next = url[baseUrl.size()];
  return next == '/' || next == '?' || next == '#';
}

LinkTarget ClassifyLink(std::string_view url, const std::string& pageName, const std::string& baseUrl,
                        bool relativeElsewhere) {
  LinkTarget target;
  std::string_view rest = url;
  bool fromRoot = false;
  // "//host/..." names another server, even where the base URL is a bare path such as "/".
  const bool otherServer = rest.substr(0, 2) == "//" && baseUrl.substr(0, 2) != "//";
  if (otherServer) {
    target.kind = LinkTarget::Kind::External;
    return target;
  }
  // The base is tested before the scheme, because a full URL of this site has a scheme as well and
  // would otherwise be taken for external. Matching it also keeps such a URL local when
  // relativeElsewhere is set.
  if (BeginsWithBase(rest, baseUrl)) {
    rest.remove_prefix(baseUrl.size());
    fromRoot = true;
  } else {
    const std::string scheme = SchemeOf(rest);
    if (IsSkippedScheme(scheme)) return target;
    if (!scheme.empty() || relativeElsewhere) {
      target.kind = LinkTarget::Kind::External;
      return target;
    }
  }
  // The fragment is cut before the query, so a "?" behind the "#" stays in the fragment:
  // "a.htm?x=1#b?c" gives the path "a.htm" and the fragment "b?c".
  const std::size_t hash = rest.find('#');
  if (hash != std::string_view::npos) {
    target.hasFragment = true;
    target.fragment = PercentDecoded(rest.substr(hash + 1));
    rest = rest.substr(0, hash);
  }
  rest = rest.substr(0, rest.find('?'));
  // "#top" and "?x=1" both arrive here with nothing left; the first is Local with a fragment to
  // look up, the second stays Skipped. The bare base URL is excluded, since it names the root and
  // not the page.
  if (!fromRoot && rest.empty()) {
    // The page itself: only its fragment can be wrong.
    if (!target.hasFragment) return target;
    target.kind = LinkTarget::Kind::Local;
    target.path = pageName;
    if (!target.path.empty() && target.path.back() == '/') target.path.pop_back();
    // A page name such as "sub/" has just lost its "/", so the shorter path shows that it named a
    // folder.
    target.folder = target.path.size() < pageName.size() || target.path.empty();
    return target;
  }
  // Behind the base URL the rest may or may not begin with "/"; with an empty folder both forms
  // resolve from the root.
  const std::string folder = fromRoot ? std::string() : FolderOf(pageName);
  target.kind = Resolve(rest, folder, target) ? LinkTarget::Kind::Local : LinkTarget::Kind::Outside;
  return target;
}

}  // namespace tessarin
