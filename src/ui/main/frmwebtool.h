#pragma once

#include <QMainWindow>
#include <QPointer>
#include <string>
#include <vector>

#include "model/appstate.h"
#include "ui/dialogs/frmeditproject.h"
#include "ui/dialogs/frmhelpabout.h"
#include "ui/main/sitegridview.h"

class QAction;
class QFrame;
class QLabel;
class QMenu;

namespace tessarin {

class PictureButton;

// The main window: menus, toolbar, the site grid and the object count. Commands take
// their objects from the grid's selected rows and redraw the whole grid afterwards.
class frmWebTool : public QMainWindow {
  Q_OBJECT

 public:
  explicit frmWebTool(AppState& state, QWidget* parent = nullptr);
  ~frmWebTool() override;

  // Redraws the tree from SiteObjects, updates the count and keeps the current cell.
  void RefreshGrid();
  // Puts menus and controls in the state of an open site and draws the empty grid.
  void SiteInit();
  bool SiteInitialised() const { return siteInitialised_; }

  // The RefNames of the selected rows, in row order, rows with no REF left out.
  std::vector<std::string> SelectedRefs() const;

  // Menu commands.
  void mnuViewShow_Click();
  void mnuOptionsSite_Click();
  void mnuHelpAbout_Click();
  void grdSite_DblClick();

  // The open dialogs, or null.
  frmEditProject* SiteOptionsDialog() const { return siteOptions_; }
  frmHelpAbout* AboutBox() const { return about_; }

  SiteGridView* grdSite;
  QFrame* ToolBar;
  QLabel* lblNoOfObjects;
  QLabel* Label2;
  QLabel* imgLogo;
  PictureButton *imgTbNew, *imgTbCut, *imgTbCopy, *imgTbPaste, *imgTbGen, *imgTbInstall;

  QMenu *mnuFile, *mnuView, *mnuEdit, *mnuOptions, *mnuTools, *mnuHelp, *mnuPopup;
  QAction *mnuFileNew, *mnuFileOpen, *mnuFileSave, *mnuFileSaveAs, *mnuFileImport, *mnuFileSep1;
  QAction *mnuFileNewPage, *mnuFileNewInstance, *mnuFileRemovePage, *mnuFileSep2, *mnuFileExit;
  QAction* mnuViewShow1;
  QAction *mnuObjectDetails, *mnuEditPage, *mnuEditPreview, *mnuEditCopy, *mnuEditPaste, *mnuObjectChangeRef;
  QAction *mnuOptionsSite, *mnuOptionsTypes, *mnuOptionsTessarin;
  QAction *mnuToolsFind, *mnuToolsSearchAndReplace, *mnuToolsUpdated, *mnuToolsGenerated;
  QAction *mnuToolsGeneratePage, *mnuToolsGenerateAll, *mnuToolsInstallObject, *mnuToolsInstallAll;
  QAction *mnuToolsRefreshObject, *mnuToolsRefreshAll;
  QAction* mnuHelpAbout;
  QAction *mnuPopupCopy, *mnuPopupPaste, *mnuPopupDelete, *mnuPopupEdit, *mnuPopupPreview;
  QAction *mnuPopupGenerate, *mnuPopupInstall, *mnuPopupDetails;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildMenus();
  void BuildPopup();
  void BuildToolbar();
  void BuildControls();
  void ShowSiteState(bool initialised);
  void OpenSiteOptions(bool fEdit);
  void PlaceControls();

  AppState& state_;
  bool siteInitialised_ = false;
  QPointer<frmEditProject> siteOptions_;
  QPointer<frmHelpAbout> about_;
};

}  // namespace tessarin
