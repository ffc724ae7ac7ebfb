#include "ui/main/sitelifecycle.h"

#include <filesystem>

#include "store/sitefile.h"
#include "ui/main/siteimport.h"

namespace tessarin {

void SiteLifeCycle::OpenStartupFile(const std::string& argument) {
  if (argument.empty()) return;
  window_.SiteInit();
  OpenFile(argument);
  siteFileName_ = argument;
}

void SiteLifeCycle::NewSite() {
  siteFileName_ = kUntitled;
  window_.SetCaption(std::string("Tessarin - ") + kUntitled);
  window_.ShowNewSiteOptions();
}

void SiteLifeCycle::OpenSite() {
  const std::string path = state_.ui.FileDialog(kSiteFilter, FileDialogMode::Open);
  if (path.empty()) return;
  if (state_.fSiteChanged && state_.ui.MessageBox("Do you want to save your current changes first",
                                                  MsgStyle::YesNoQuestion) == MsgAnswer::Yes) {
    SaveSite();
  }
  siteFileName_ = path;
  window_.SiteInit();
  OpenFile(path);
}

void SiteLifeCycle::SaveSite() {
  if (siteFileName_ == kUntitled) {
    SaveSiteAs();
  } else {
    CloseFile(siteFileName_);
  }
}

void SiteLifeCycle::SaveSiteAs() {
  const std::string path = state_.ui.FileDialog(kSiteFilter, FileDialogMode::Save);
  if (path.empty()) return;
  std::error_code ec;
  if (std::filesystem::exists(path, ec) &&
      state_.ui.MessageBox("Overwrite existing file?", MsgStyle::YesNoQuestionDefaultNo) != MsgAnswer::Yes) {
    return;
  }
  siteFileName_ = path;
  CloseFile(path);
}

void SiteLifeCycle::ImportSite() {
  const std::string path = state_.ui.FileDialog(kSiteFilter, FileDialogMode::Open);
  if (path.empty()) return;
  ImportFile(state_, path);
  window_.RefreshGrid();
}

void SiteLifeCycle::Closing() {
  if (state_.fSiteChanged && state_.ui.MessageBox("You have unsaved changes. Do you want to save them?",
                                                  MsgStyle::YesNoQuestionDefaultNo) == MsgAnswer::Yes) {
    SaveSite();
  }
}

void SiteLifeCycle::OpenFile(const std::string& path) {
  const OpenOutcome outcome = tessarin::OpenFile(state_, path, passwords_);
  if (outcome == OpenOutcome::Loaded || outcome == OpenOutcome::PartlyLoaded) {
    window_.SetCaption("Tessarin : " + path);
    window_.RefreshGrid();
  }
  // The site on screen is now what the file gave, or empty: nothing of it is unsaved, and
  // a file that could not be read in full is not written back over unasked.
  state_.fSiteChanged = false;
}

bool SiteLifeCycle::CloseFile(const std::string& path) {
  if (tessarin::CloseFile(state_, path, passwords_) != SaveOutcome::Saved) return false;
  window_.SetCaption("Tessarin : " + path);
  return true;
}

}  // namespace tessarin
