#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "model/appstate.h"
#include "platform/filestamp.h"
#include "store/passwordstore.h"
#include "store/uselock.h"

namespace tessarin {

// What the site's life cycle needs of the main window.
class SiteWindow {
 public:
  virtual ~SiteWindow() = default;
  // Shows the controls of an open site and draws the emptied site.
  virtual void SiteInit() = 0;
  // Shows the controls of an open site, keeping the site's objects.
  virtual void ShowSite() = 0;
  virtual void RefreshGrid() = 0;
  virtual void SetCaption(const std::string& caption) = 0;
  // Opens the site options dialog for a new site, without waiting for it.
  virtual void ShowNewSiteOptions() = 0;
};

// The open site's life: start-up with a site file, New Site, Open Site, Save Site, Save
// Site as, Import Site File and the closing questions. SiteFileName names the site file;
// "Untitled.site" marks a site that has never been saved. Every site file read or written
// goes first in the recent-sites list, and file dialogs start in its folder.
class SiteLifeCycle {
 public:
  SiteLifeCycle(AppState& state, PasswordStore& passwords, SiteWindow& window)
      : state_(state), passwords_(passwords), window_(window) {}

  const std::string& SiteFileName() const { return siteFileName_; }

  // Start-up with a command-line argument: the file is opened when the text is not empty.
  void OpenStartupFile(const std::string& argument);
  void NewSite();
  void OpenSite();
  // Opens a site of the recent-sites list as Open Site opens a chosen file. A file that is
  // gone is said so and leaves the list; the open site stays.
  void OpenRecentSite(const std::string& path);
  // Save Site and Save Site as; true when the site was written. Neither writes over the file
  // the site was only partly read from: Save says why and asks for another name.
  bool SaveSite();
  bool SaveSiteAs();
  void ImportSite();
  // The closing step after the options file was written: the unsaved-changes question.
  // False when the user wanted the changes saved and they were not (Save Site as was
  // cancelled, or the save failed): the window then stays open, so nothing is lost.
  bool Closing();

  // Reads the site file into an empty site that replaces the open one, and clears
  // fSiteChanged. A file that could not be read leaves the open site as it was; with no
  // site open before, the empty site has no file name, so Save asks for one.
  void OpenFile(const std::string& path);
  // Writes the site file under its lock; true when it was written. When the open site's
  // own file was changed on disk since it was read or saved here, asks before overwriting
  // it. A batch run that holds the lock for longer than lockWait keeps the file as it is.
  bool CloseFile(const std::string& path);

  // Reads the recent-sites list beside the options file, where it is kept from now on.
  void LoadRecentSites();
  const std::vector<std::string>& RecentSites() const { return recentSites_; }

  std::chrono::milliseconds lockWait = kWindowLockWait;

 private:
  void OpenChosenSite(const std::string& path);
  // True when the path names the file the site was only partly read from.
  bool OverPartlyReadFile(const std::string& path) const;
  // The site file was read or written: it heads the recent sites, dialogs start beside it.
  void SiteFileUsed(const std::string& path);
  void KeepRecentSites(std::vector<std::string> sites);

  AppState& state_;
  PasswordStore& passwords_;
  SiteWindow& window_;
  std::string siteFileName_;
  // The site file as this window last read or wrote it.
  FileStamp diskStamp_;
  // The file the open site was only partly read from, until the site is saved elsewhere.
  std::string partlyReadFile_;
  std::vector<std::string> recentSites_;
  std::string recentSitesFile_;  // empty until the list was read
};

// The filter of every site-file dialog.
inline constexpr const char* kSiteFilter =
    "Site Files (*.site)|*.site|Text Files (*.txt)|*.txt|All Files (*.*)|*.*";
inline constexpr const char* kUntitled = "Untitled.site";
inline constexpr const char* kRecentSiteGone =
    " is no longer there. It is taken off the list of recent sites.";
inline constexpr const char* kPartlyReadSave =
    " was only partly read: saving this site over it would lose the objects that could not be read. "
    "Please save the site under another name.";
inline constexpr const char* kNotSavedInUse =
    " The site was not saved; save it again when that run has ended.";
inline constexpr const char* kChangedOnDiskQuestion =
    " has been changed on disk since this site was opened or saved. Do you want to overwrite it with the "
    "site shown here?";

}  // namespace tessarin
