#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/filewatch.h"
#include "preview/httpserver.h"
#include "preview/sitepreview.h"

namespace tessarin {

class AppState;
class PasswordStore;
class WebObj;

struct PreviewOptions {
  std::uint16_t port = 0;       // 0: a port the system picks
  bool anyPortIfTaken = false;  // take a free port when `port` is in use
  std::string siteFile;         // never served
  // Set: the site is read again from siteFile whenever that file changes on disk (the
  // batch command). Unset: the site in memory is the one shown (the window's).
  PasswordStore* passwords = nullptr;
};

// A running live preview of a site: the HTTP server, the site as it shows it, and the
// watch on the source directory (and the site file). Everything here runs on the thread
// that owns the site; that thread waits for two descriptors and calls the matching step
// when one is readable: JobFd (requests waiting for an answer) and WatchFd (changed files).
class PreviewSession {
 public:
  PreviewSession(AppState& state, PreviewOptions options);
  ~PreviewSession();
  PreviewSession(const PreviewSession&) = delete;
  PreviewSession& operator=(const PreviewSession&) = delete;

  // False, with the reason in `error`, when the server cannot listen.
  bool Start(std::string& error);
  void Stop();
  bool IsRunning() const { return server_.IsRunning(); }

  // "http://127.0.0.1:PORT/".
  std::string Address() const;
  // The address of an object's page, or the site's root when the object is not shown.
  std::string UrlOf(const WebObj& obj) const;

  int JobFd() const { return server_.JobFd(); }
  // Runs the waiting requests; a source directory changed meanwhile (in the site options)
  // is watched from now on.
  void RunJobs();
  int WatchFd() const { return watch_.Fd(); }
  // Takes the changed files: reads the site file again when it changed, and tells the
  // browsers whose page was made from a changed file to reload.
  void HandleChanges();

  // The site shown now: the one given, or the last one read again from the site file.
  AppState& State() { return *state_; }

 private:
  bool IsSiteFile(const std::string& path) const;
  void ReadSiteAgain();
  void ReloadDue(const std::vector<ReloadListener>& listeners);

  AppState* state_;
  PreviewOptions options_;
  std::unique_ptr<AppState> reread_;
  SitePreview site_;
  HttpServer server_;
  FileWatch watch_;
  std::string watchedRoot_;
};

}  // namespace tessarin
