#pragma once

#include <QMainWindow>
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

#include "model/appstate.h"
#include "platform/programstarter.h"
#include "preview/previewsession.h"
#include "ui/dialogs/frmeditproject.h"
#include "ui/dialogs/frmedittypes.h"
#include "ui/dialogs/frmhelpabout.h"
#include "ui/dialogs/frmoptionstessarin.h"
#include "ui/dialogs/frmproperties.h"
#include "ui/main/frmchecklinks.h"
#include "ui/main/frmfind.h"
#include "ui/main/sitegridview.h"
#include "ui/main/sitelifecycle.h"

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QSocketNotifier;
class QTimer;

namespace tessarin {

class PictureButton;

// The main window: menus, toolbar, the site grid and the object count. Commands take
// their objects from the grid's selected rows and redraw the whole grid afterwards.
class frmWebTool : public QMainWindow, public SiteWindow {
  Q_OBJECT

 public:
  frmWebTool(AppState& state, PasswordStore& passwords, QWidget* parent = nullptr);
  ~frmWebTool() override;

  // The rest of the start-up: the program's state for executables in binDir, the options
  // and types files, the recent sites, and the site file named on the command line, if any.
  void Load(const std::string& binDir, const std::string& argument);

  // Redraws the tree from SiteObjects, updates the count and keeps the current cell.
  void RefreshGrid() override;
  // Puts menus and controls in the state of an open site and draws the empty grid.
  void SiteInit() override;
  void ShowSite() override;
  void SetCaption(const std::string& caption) override;
  void ShowNewSiteOptions() override;
  SiteLifeCycle& LifeCycle() { return lifeCycle_; }
  bool SiteInitialised() const { return siteInitialised_; }

  // Edit and Preview start their programs through this starter from now on.
  void UseStarter(ProgramStarter& starter) { starter_ = &starter; }

  // The RefNames of the selected rows, in row order, rows with no REF left out.
  std::vector<std::string> SelectedRefs() const;
  // Selects the object's row (its last one, when it has several) and makes it current, so
  // the grid scrolls to it; its first parents are expanded first, so that it has a row.
  void ShowObjectRow(const std::string& ref);

  // Menu commands.
  void mnuEditUndo_Click();
  void mnuEditRedo_Click();
  void mnuFileNewPage_Click();
  void mnuFileRemovePage_Click();
  void mnuEditCopy_Click();
  void mnuEditPaste_Click();
  void mnuObjectChangeRef_Click();
  void mnuObjectDetails_Click();
  void mnuViewShow_Click();
  void mnuOptionsSite_Click();
  void mnuOptionsTypes_Click();
  void mnuOptionsTessarin_Click();
  void mnuHelpAbout_Click();
  // Opens the manual shipped beside the program in the browser; says so when it cannot.
  void mnuHelpManual_Click();
  void mnuToolsGeneratePage_Click();
  void mnuToolsGenerateAll_Click();
  void mnuToolsUpdated_Click();
  void mnuToolsGenerated_Click();
  void mnuToolsInstallObject_Click();
  void mnuToolsInstallAll_Click();
  void mnuToolsCheckServer_Click();
  void mnuToolsCheckLinks_Click();
  void mnuEditPage_Click();
  void mnuEditPreview_Click();
  void mnuToolsFind_Click();
  void mnuToolsSearchAndReplace_Click();
  // Live Preview: starts the preview server on the site in memory and opens the current
  // row's page in the desktop's browser; chosen again, stops it.
  void mnuToolsLivePreview_Click();
  // Stops the preview server, if it runs; closing the site does too.
  void StopLivePreview();
  // Reports the programs just started that end at once with an error, checking now and
  // then while the starter watches any, without holding up the window.
  void WatchStartedPrograms();
  // The running preview, or null. The server's requests are answered on this window's
  // thread (as its socket notifiers fire), so they never meet the site half-changed.
  PreviewSession* LivePreview() const { return preview_.get(); }
  void grdSite_DblClick();
  // Right and Left, + and -: shows or hides the current row's children.
  void grdSite_Open(bool open);
  // The drop of the dragged object (DragSourceRef) at (X, Y) in the grid's coordinates:
  // outside the data rows it may lose its parents, on a row it may become that row's child.
  void grdSite_DragDrop(int X, int Y);

  // The open dialogs, or null.
  frmEditProject* SiteOptionsDialog() const { return siteOptions_; }
  frmHelpAbout* AboutBox() const { return about_; }
  frmOptionsTessarin* ProgramOptionsDialog() const { return programOptions_; }
  frmFind* FindDialog() const { return find_; }
  frmCheckLinks* CheckLinksDialog() const { return checkLinks_; }
  frmEditTypes* TypesEditor() const { return typesEditor_; }
  // The properties dialogs shown now, oldest first.
  std::vector<frmProperties*> PropertiesDialogs() const;

  SiteGridView* grdSite;
  QFrame* ToolBar;
  QLabel* lblNoOfObjects;
  QLabel* Label2;
  // The last long command's one-line summary, in the status area below the grid.
  QLabel* lblSummary;
  // The preview server's address while it runs.
  QLabel* lblPreview;
  QLabel* imgLogo;
  // The start page shown while no site is open: New Site, Open Site and the recent sites.
  QWidget* StartPage;
  QPushButton *cmdStartNew, *cmdStartOpen;
  // Shown when the program has its demo site: opens a working copy of it.
  QPushButton* cmdStartDemo;
  std::vector<QPushButton*> cmdStartRecent;
  PictureButton *imgTbNew, *imgTbCut, *imgTbCopy, *imgTbPaste, *imgTbGen, *imgTbInstall;

  QMenu *mnuFile, *mnuUndoRedo, *mnuView, *mnuEdit, *mnuOptions, *mnuTools, *mnuHelp, *mnuPopup;
  QAction *mnuFileNew, *mnuFileOpen, *mnuFileSave, *mnuFileSaveAs, *mnuFileImport, *mnuFileSep1;
  QAction *mnuFileNewPage, *mnuFileNewInstance, *mnuFileRemovePage, *mnuFileSep2, *mnuFileExit;
  // The recent sites, newest first, above "E&xit"; the unused ones are hidden.
  std::vector<QAction*> mnuFileRecent;
  QAction* mnuFileRecentSep;
  QAction *mnuEditUndo, *mnuEditRedo;
  QAction* mnuViewShow1;
  QAction *mnuObjectDetails, *mnuEditPage, *mnuEditPreview, *mnuEditCopy, *mnuEditPaste, *mnuObjectChangeRef;
  QAction *mnuOptionsSite, *mnuOptionsTypes, *mnuOptionsTessarin;
  QAction *mnuToolsFind, *mnuToolsSearchAndReplace, *mnuToolsUpdated, *mnuToolsGenerated;
  QAction *mnuToolsGeneratePage, *mnuToolsGenerateAll, *mnuToolsInstallObject, *mnuToolsInstallAll;
  QAction* mnuToolsCheckServer;
  QAction *mnuToolsRefreshObject, *mnuToolsRefreshAll, *mnuToolsCheckLinks;
  QAction* mnuToolsLivePreview;
  QAction *mnuHelpManual, *mnuHelpAbout;
  QAction *mnuPopupCopy, *mnuPopupPaste, *mnuPopupDelete, *mnuPopupEdit, *mnuPopupPreview;
  QAction *mnuPopupGenerate, *mnuPopupInstall, *mnuPopupDetails;

 protected:
  // Gaining the focus redraws the grid, so that its due marks follow files changed outside.
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // Closing always writes the options file, then asks about unsaved changes; it cannot
  // be cancelled.
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenus();
  // The caption with the unsaved marker, and Undo and Redo as the undo stack stands.
  void ShowChangedState();
  void BuildPopup();
  void BuildToolbar();
  void ShowRecentSites();
  void cmdStartDemo_Click();
  void BuildControls();
  void BuildStartPage(QWidget* client);
  void ShowSiteState(bool initialised);
  // After a read of the types file: the grid shows the icons read, an open types editor
  // lists the types read.
  void TypesReloaded();
  void OpenSiteOptions(bool fEdit);
  void PlaceControls();
  frmProperties* NewPropertiesDialog();
  void ShowPropertiesDialog(frmProperties* dialog, int k);

  AppState& state_;
  SiteLifeCycle lifeCycle_;
  bool siteInitialised_ = false;
  std::string caption_ = "Tessarin";
  QPointer<frmEditProject> siteOptions_;
  QPointer<frmHelpAbout> about_;
  QPointer<frmOptionsTessarin> programOptions_;
  QPointer<frmFind> find_;
  QPointer<frmCheckLinks> checkLinks_;
  DetachedStarter detachedStarter_;
  ProgramStarter* starter_ = &detachedStarter_;
  QTimer* startedPrograms_ = nullptr;
  QPointer<frmEditTypes> typesEditor_;
  std::vector<QPointer<frmProperties>> propertiesDialogs_;
  std::unique_ptr<PreviewSession> preview_;
  QSocketNotifier* previewJobs_ = nullptr;
  QSocketNotifier* previewChanges_ = nullptr;
};

}  // namespace tessarin
