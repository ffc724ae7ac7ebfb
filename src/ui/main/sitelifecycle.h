#pragma once

#include <string>

#include "model/appstate.h"
#include "store/passwordstore.h"

namespace tessarin {

// What the site's life cycle needs of the main window.
class SiteWindow {
 public:
  virtual ~SiteWindow() = default;
  // Shows the controls of an open site and draws the emptied site.
  virtual void SiteInit() = 0;
  virtual void RefreshGrid() = 0;
  virtual void SetCaption(const std::string& caption) = 0;
  // Opens the site options dialog for a new site, without waiting for it.
  virtual void ShowNewSiteOptions() = 0;
};

// The open site's life: start-up with a site file, New Site, Open Site, Save Site, Save
// Site as, Import Site File and the closing questions. SiteFileName names the site file;
// "Untitled.site" marks a site that has never been saved.
class SiteLifeCycle {
 public:
  SiteLifeCycle(AppState& state, PasswordStore& passwords, SiteWindow& window)
      : state_(state), passwords_(passwords), window_(window) {}

  const std::string& SiteFileName() const { return siteFileName_; }

  // Start-up with a command-line argument: the file is opened when the text is not empty.
  void OpenStartupFile(const std::string& argument);
  void NewSite();
  void OpenSite();
  void SaveSite();
  void SaveSiteAs();
  void ImportSite();
  // The closing step after the options file was written: the unsaved-changes question.
  void Closing();

  // Reads the site file into the emptied site and clears fSiteChanged.
  void OpenFile(const std::string& path);
  // Writes the site file; true when it was written.
  bool CloseFile(const std::string& path);

 private:
  AppState& state_;
  PasswordStore& passwords_;
  SiteWindow& window_;
  std::string siteFileName_;
};

// The filter of every site-file dialog.
inline constexpr const char* kSiteFilter =
    "Site Files (*.site)|*.site|Text Files (*.txt)|*.txt|All Files (*.*)|*.*";
inline constexpr const char* kUntitled = "Untitled.site";

}  // namespace tessarin
