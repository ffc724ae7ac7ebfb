#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "preview/httpserver.h"

namespace tessarin {

class AppState;
class TokenEngine;
class UrlMap;
struct GatheredTokens;
class WebObj;

// The site as the preview server shows it, on the thread that owns the site. A request's
// path names an object at its installed place (UrlMap); a page is rendered in memory by
// the page renderer, as Generate would write it, and gets the reload script; a file that
// is not generated is read from the source directory, never from outside it. Nothing is
// ever written.
//
// The token engine and the URL map are kept from request to request and made again when
// what they were built from has changed: the objects' names, types and files, the types,
// the marker settings, or an include file on disk. So the site may change between any
// two requests (the window's dialogs change it in place); a site that changes only by
// being read again is not compared object by object at each request.
//
// Changes of files are counted: a page carries the count it was made at, and a browser
// listening for its reload is told to reload once a file the page was made from (its
// source, the include files it expands, the site) changed after that count.
class SitePreview {
 public:
  // How the site shown can change: in place at any time (the window's), or only by being
  // read again, which SetState announces (the batch command's).
  enum class Changes { InPlace, ByReading };

  // siteFile: the site's file, never served (may be empty for a site never saved).
  SitePreview(AppState& state, std::string siteFile, Changes changes = Changes::InPlace);
  ~SitePreview();
  SitePreview(const SitePreview&) = delete;
  SitePreview& operator=(const SitePreview&) = delete;

  // Serves another state from now on (the site file read again).
  void SetState(AppState& state);
  // A text shown at the foot of every page while it is not empty (why the site file could
  // not be read again).
  void SetNotice(std::string notice) { notice_ = std::move(notice); }

  HttpAnswer Answer(const std::string& rawPath);

  // Files (native paths, as the source directory is named) written, replaced or removed.
  void FilesChanged(const std::vector<std::string>& paths);
  // Anything may have changed: the site was read again, or changes were lost.
  void EverythingChanged();
  // The listeners whose page was made before a change of a file it was made from.
  std::vector<std::uint64_t> ToReload(const std::vector<ReloadListener>& listeners);

  // The request path ("/sub/a.htm") at which an object is shown; empty when it is not.
  std::string RequestPathOf(const WebObj& obj) const;
  // The source directory as a native path without a trailing "/".
  std::string Root() const;

 private:
  struct Target;
  Target Resolve(const std::string& rawPath);
  HttpAnswer ServePage(WebObj& obj, const std::string& sourcePath, const std::string& name);
  HttpAnswer ServeFile(const std::string& relative, const std::string& name);
  std::vector<std::string> PageFiles(const WebObj& obj);
  bool IsSiteOrTypesFile(const struct stat& status) const;
  // What the pages say at their foot: the notice and an include file's failure.
  std::string Notice() const;
  void Refresh();

  AppState* state_;
  std::string siteFile_;
  Changes changes_ = Changes::InPlace;
  std::string notice_;
  std::string includeProblem_;
  std::string builtFrom_;
  bool includesChanged_ = true;
  std::unique_ptr<UrlMap> map_;
  std::unique_ptr<TokenEngine> engine_;
  std::vector<std::string> includePaths_;  // native, of every include object, for change checks
  unsigned long long changeCount_ = 0;
  unsigned long long everythingAt_ = 0;
  std::unordered_map<std::string, unsigned long long> changedAt_;
};

}  // namespace tessarin
