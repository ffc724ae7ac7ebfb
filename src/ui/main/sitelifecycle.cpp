#include "ui/main/sitelifecycle.h"

#include <filesystem>

#include "model/undocommands.h"
#include "store/recentsites.h"
#include "store/sitefile.h"
#include "store/sitefilename.h"
#include "store/siteimport.h"

namespace tessarin {

void SiteLifeCycle::OpenStartupFile(const std::string& argument) {
  if (argument.empty()) return;
  window_.SiteInit();
  OpenFile(argument);
}

void SiteLifeCycle::NewSite() {
  siteFileName_ = kUntitled;
  window_.SetCaption(std::string("Tessarin - ") + kUntitled);
  window_.ShowNewSiteOptions();
}

void SiteLifeCycle::OpenSite() {
  const std::string path = state_.ui.FileDialog(kSiteFilter, FileDialogMode::Open);
  if (path.empty()) return;
  OpenChosenSite(path);
}

void SiteLifeCycle::OpenRecentSite(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    state_.ui.MessageBox(path + kRecentSiteGone, MsgStyle::Exclamation);
    KeepRecentSites(ForgetSite(recentSites_, path));
    return;
  }
  OpenChosenSite(path);
}

void SiteLifeCycle::OpenChosenSite(const std::string& path) {
  if (state_.fSiteChanged && state_.ui.MessageBox("Do you want to save your current changes first",
                                                  MsgStyle::YesNoQuestion) == MsgAnswer::Yes) {
    SaveSite();
  }
  OpenFile(path);
}

bool SiteLifeCycle::SaveSite() {
  if (siteFileName_ == kUntitled) return SaveSiteAs();
  if (OverPartlyReadFile(siteFileName_)) {
    state_.ui.MessageBox(siteFileName_ + kPartlyReadSave, MsgStyle::Exclamation);
    return SaveSiteAs();
  }
  return CloseFile(siteFileName_);
}

bool SiteLifeCycle::SaveSiteAs() {
  const std::string chosen = state_.ui.FileDialog(kSiteFilter, FileDialogMode::Save);
  if (chosen.empty()) return false;
  const std::string path = WithSiteExtension(chosen);
  if (OverPartlyReadFile(path)) {
    state_.ui.MessageBox(path + kPartlyReadSave, MsgStyle::Exclamation);
    return false;
  }
  std::error_code ec;
  if (std::filesystem::exists(path, ec) &&
      state_.ui.MessageBox("Overwrite existing file?", MsgStyle::YesNoQuestionDefaultNo) != MsgAnswer::Yes) {
    return false;
  }
  // The user has just agreed to replace whatever is there.
  diskStamp_ = StampOf(path);
  siteFileName_ = path;
  return CloseFile(path);
}

void SiteLifeCycle::ImportSite() {
  const std::string path = state_.ui.FileDialog(kSiteFilter, FileDialogMode::Open);
  if (path.empty()) return;
  {
    const RecordedChange change(state_, "Import Site File");
    ShowMessages(state_.ui, ImportFile(state_, path).messages);
  }
  window_.RefreshGrid();
}

bool SiteLifeCycle::Closing() {
  // Yes is the default button: Enter never throws work away.
  if (state_.fSiteChanged && state_.ui.MessageBox("You have unsaved changes. Do you want to save them?",
                                                  MsgStyle::YesNoQuestion) == MsgAnswer::Yes) {
    return SaveSite();
  }
  return true;
}

void SiteLifeCycle::OpenFile(const std::string& path) {
  // Taken before reading: a write that comes in between then counts as a change.
  const FileStamp stamp = StampOf(path);
  // The open site waits aside while the file is read into an empty one, so that a file
  // that cannot be read leaves the open site as it was.
  ObjectList openObjects = std::move(state_.SiteObjects);
  const SiteSettings openOptions = state_.SiteOptions;
  tessarin::SiteInit(state_);
  const SiteReport report = tessarin::OpenFile(state_, path, passwords_);
  ShowMessages(state_.ui, report.messages);
  if (report.outcome != OpenOutcome::Loaded && report.outcome != OpenOutcome::PartlyLoaded) {
    state_.SiteObjects = std::move(openObjects);
    state_.SiteOptions = openOptions;
    // With no site open before, the empty site has no file: a save must never go to the
    // file that could not be read without the user naming it.
    if (siteFileName_.empty()) siteFileName_ = kUntitled;
    return;
  }
  siteFileName_ = path;
  diskStamp_ = stamp;
  partlyReadFile_ = report.outcome == OpenOutcome::PartlyLoaded ? path : std::string();
  state_.Undo.Clear();
  window_.ShowSite();
  window_.SetCaption("Tessarin : " + path);
  window_.RefreshGrid();
  SiteFileUsed(path);
  // The site on screen is now what the file gave: nothing of it is unsaved.
  state_.fSiteChanged = false;
}

bool SiteLifeCycle::OverPartlyReadFile(const std::string& path) const {
  if (partlyReadFile_.empty()) return false;
  std::error_code error;
  return path == partlyReadFile_ || std::filesystem::equivalent(path, partlyReadFile_, error);
}

bool SiteLifeCycle::CloseFile(const std::string& path) {
  const UseLock lock(path, lockWait, "The site");
  if (!lock.MayRun()) {
    state_.ui.MessageBox(lock.Refusal() + kNotSavedInUse, MsgStyle::Exclamation);
    return false;
  }
  if (path == siteFileName_ && ChangedSince(diskStamp_, path) &&
      state_.ui.MessageBox(path + kChangedOnDiskQuestion, MsgStyle::YesNoQuestionDefaultNo) !=
          MsgAnswer::Yes) {
    return false;
  }
  if (tessarin::CloseFile(state_, path, passwords_) != SaveOutcome::Saved) return false;
  diskStamp_ = StampOf(path);
  // The site now has a whole file of its own.
  partlyReadFile_.clear();
  state_.Undo.Saved();
  window_.SetCaption("Tessarin : " + path);
  SiteFileUsed(path);
  return true;
}

void SiteLifeCycle::LoadRecentSites() {
  recentSitesFile_ = RecentSitesFile(state_.OptionsFile);
  recentSites_ = tessarin::LoadRecentSites(recentSitesFile_);
}

void SiteLifeCycle::SiteFileUsed(const std::string& path) {
  std::error_code error;
  const std::string absolute = std::filesystem::absolute(path, error).string();
  if (error) return;
  state_.ui.SetFileDialogFolder(SiteFolder(absolute));
  KeepRecentSites(RememberSite(recentSites_, absolute));
}

void SiteLifeCycle::KeepRecentSites(std::vector<std::string> sites) {
  if (sites == recentSites_) return;
  recentSites_ = std::move(sites);
  // A list that cannot be written is only a convenience lost; it is not worth a message
  // each time a site is opened or saved.
  if (!recentSitesFile_.empty()) SaveRecentSites(recentSitesFile_, recentSites_);
}

}  // namespace tessarin
