/*
 * Joins the HTTP server, the site being shown and the file watch into one session. A request comes
 * from the server through RunJobs and the first callback to the site's Answer; a listener handed
 * to the second callback goes straight to ReloadDue. File changes take the other way:
 * HandleChanges reads them from the watch, reads the site again if its own file is among them,
 * passes the paths to the site, and then has the server reload the pages that are out of date. The
 * state pointer moves to a newly read site only after a successful load.
 */
#include "preview/previewsession.h"

#include <filesystem>

#include "model/appstate.h"
#include "store/sitefile.h"
#include "store/sitereader.h"
#include "store/typesfile.h"

namespace tessarin {

// options_ is declared before site_, so the site is built from the moved-in options. Both
// callbacks hold this, which ties them to the session's address.
PreviewSession::PreviewSession(AppState& state, PreviewOptions options)
    : state_(&state),
      options_(std::move(options)),
      site_(state, options_.siteFile,
            options_.passwords != nullptr ? SitePreview::Changes::ByReading : SitePreview::Changes::InPlace),
      server_([this](const std::string& rawPath) { return site_.Answer(rawPath); },
              [this](const ReloadListener& listener) { ReloadDue({listener}); }) {}

PreviewSession::~PreviewSession() { Stop(); }

bool PreviewSession::Start(std::string& error) {
  if (!watch_.IsOpen()) {
    error = "Cannot watch the source directory for changes.";
    return false;
  }
  bool listening = server_.Start(options_.port, error);
  // A first try at port 0 already left the choice to the system, so the second try is made only
  // for a fixed port.
  if (!listening && options_.anyPortIfTaken && options_.port != 0) listening = server_.Start(0, error);
  if (!listening) return false;
  // Without a watch the pages are still served; they are only not reloaded by themselves.
  watchedRoot_ = site_.Root();
  watch_.WatchTree(watchedRoot_);
  if (options_.passwords != nullptr && !options_.siteFile.empty()) {
    const std::filesystem::path dir = std::filesystem::absolute(options_.siteFile).parent_path();
    watch_.WatchDir(dir.string());
  }
  return true;
}

void PreviewSession::Stop() { server_.Stop(); }

std::string PreviewSession::Address() const {
  return "http://127.0.0.1:" + std::to_string(server_.Port()) + "/";
}

std::string PreviewSession::UrlOf(const WebObj& obj) const {
  const std::string path = site_.RequestPathOf(obj);
  return path.empty() ? Address() : Address() + path.substr(1);
}

void PreviewSession::RunJobs() {
  // Compared before the requests run, so a new source directory is watched before pages are made
  // from it.
  if (site_.Root() != watchedRoot_) {
    watchedRoot_ = site_.Root();
    watch_.WatchTree(watchedRoot_);
  }
  server_.RunJobs();
}

void PreviewSession::HandleChanges() {
  FileWatch::Changes changes = watch_.ReadChanges();
  // Lost changes cannot be matched to pages, so every page made so far counts as outdated.
  if (changes.overflowed) site_.EverythingChanged();
  if (options_.passwords != nullptr && !options_.siteFile.empty()) {
    for (const std::string& path : changes.paths) {
      // One reading covers the whole batch, however many of its paths name the site file.
      if (IsSiteFile(path)) {
        ReadSiteAgain();
        break;
      }
    }
  }
  site_.FilesChanged(changes.paths);
  ReloadDue(server_.Listeners());
}

bool PreviewSession::IsSiteFile(const std::string& path) const {
  // The same name in the same directory, however either path names that directory.
  namespace fs = std::filesystem;
  const fs::path site = fs::absolute(options_.siteFile);
  const fs::path changed(path);
  // With an error code, a directory that cannot be examined gives false instead of an exception.
  // The directories are compared, not the files, since the site file itself may just have been
  // removed.
  std::error_code error;
  return changed.filename() == site.filename() &&
         fs::equivalent(changed.parent_path(), site.parent_path(), error);
}

void PreviewSession::ReadSiteAgain() {
  AppState& current = *state_;
  // The new state is built aside, so the current one keeps serving if the load fails.
  auto next = std::make_unique<AppState>(current.ui, current.clock);
  next->AppPath = current.AppPath;
  next->BinPath = current.BinPath;
  next->OptionsFile = current.OptionsFile;
  next->ProgramOptions = current.ProgramOptions;
  LoadTypes(*next);
  SiteInit(*next);
  const SiteReport report = OpenFile(*next, options_.siteFile, *options_.passwords);
  ShowMessages(current.ui, report.messages);
  if (report.outcome == OpenOutcome::Loaded) {
    site_.SetNotice("");
    // The site must let go of the old state before reread_ is replaced, because that assignment
    // destroys the state read the time before.
    site_.SetState(*next);
    state_ = next.get();
    reread_ = std::move(next);
  } else {
    // The last good site stays; its pages say why the file was not taken.
    std::string notice;
    for (const UserMessage& message : report.messages) notice += (notice.empty() ? "" : "\n") + message.text;
    if (notice.empty()) notice = "The site file " + options_.siteFile + " could not be read.";
    site_.SetNotice(notice);
  }
  // Needed after a failure too: open pages must reload to show the notice.
  site_.EverythingChanged();
}

void PreviewSession::ReloadDue(const std::vector<ReloadListener>& listeners) {
  server_.Reload(site_.ToReload(listeners));
}

}  // namespace tessarin
