/*
 * Builds the main window and turns its menu, toolbar, popup and grid events into commands on the
 * shared state_. The menu-bar actions are the hub: toolbar buttons and popup items trigger them
 * and copy their enabled state, so the menus must be built first. A typical handler reads
 * reference names from the grid, passes them to a command function and calls RefreshGrid, which
 * redraws everything from state_, title and undo captions included. Opening, saving and closing go
 * through lifeCycle_, which gets this window at construction. siteInitialised_ tells whether the
 * grid or the start page is showing.
 */
#include "ui/main/frmwebtool.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QSocketNotifier>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <filesystem>
#include <optional>

#include "edit/externalprograms.h"
#include "edit/renameinpages.h"
#include "edit/search.h"
#include "generate/commands.h"
#include "generate/generationplan.h"
#include "install/installcommands.h"
#include "install/servercheck.h"
#include "linkcheck/installguard.h"
#include "model/linkobjects.h"
#include "model/pasteobject.h"
#include "model/removeobjects.h"
#include "model/renameref.h"
#include "model/siteops.h"
#include "model/undocommands.h"
#include "platform/programstarter.h"
#include "store/demosite.h"
#include "store/optionsfile.h"
#include "store/recentsites.h"
#include "store/sitefile.h"
#include "store/startup.h"
#include "ui/dialogs/frmeditproject.h"
#include "ui/dialogs/frmhelpabout.h"
#include "ui/dialogs/frmproperties.h"
#include "ui/main/commandsummary.h"
#include "ui/main/picturebutton.h"
#include "ui/qtservices/artwork.h"
#include "ui/qtservices/qtext.h"

namespace tessarin {
namespace {

// The manual, beside the program's other files.
constexpr const char* kManualFile = "manual/index.html";

// The title's mark of a site that differs from its file.
constexpr const char* kUnsavedMarker = " *";
// Starts with the full stop that ends the undone command's name: "Paste" gives "Undone: Paste.
// Files it made or changed on disk stay as they are."
constexpr const char* kFilesStay = ". Files it made or changed on disk stay as they are.";

// "Undo Remove Web Object" as a menu item's caption.
std::string UndoCaption(const std::string& text) { return "&" + text; }

// The port the window's preview tries first; when it is taken, the system picks a free one.
constexpr std::uint16_t kPreviewPort = 8000;

// Adds an item with its object name and, when one is given, its keys. The default empty sequence
// leaves the item without a shortcut. The name is copied into a QString, so the caller's buffer
// may be temporary, as it is for the recent sites.
QAction* Item(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut = {}) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(name);
  action->setShortcut(shortcut);
  return action;
}

QAction* Separator(QMenu* menu, const char* name) {
  QAction* action = menu->addSeparator();
  action->setObjectName(name);
  return action;
}

// The menu and the action that stands for it in the bar are separate objects, so both get the name
// and a lookup by name finds either.
QMenu* Menu(QMenuBar* bar, const char* name, const QString& caption) {
  QMenu* menu = bar->addMenu(caption);
  menu->setObjectName(name);
  menu->menuAction()->setObjectName(name);
  return menu;
}

// A popup item runs its menu-bar command, shows that command's keys and is enabled exactly
// when that command is. The keys are only shown: they belong to the menu-bar command.
QAction* Mirror(QMenu* popup, const char* name, const QString& caption, QAction* command) {
  // The keys are read once, here, so a command must have its shortcut before its mirror is made.
  // Qt shows the text after a tab in the shortcut column. Setting a real shortcut on the second
  // action would make the key press ambiguous, and Qt would then trigger neither.
  const QString keys = command->shortcut().toString(QKeySequence::NativeText);
  QAction* action = Item(popup, name, keys.isEmpty() ? caption : caption + "\t" + keys);
  // The changed signal tells only of later changes, so the state at this moment is copied first.
  action->setEnabled(command->isEnabled());
  QObject::connect(action, &QAction::triggered, command, &QAction::trigger);
  QObject::connect(command, &QAction::changed, action,
                   [action, command] { action->setEnabled(command->isEnabled()); });
  return action;
}

// Shows the single instance of a modeless dialog, making it first when there is none.
template <class Dialog, class Make>
void ShowOnce(QPointer<Dialog>& dialog, Make make) {
  // The QPointer becomes null once the dialog is deleted, and WA_DeleteOnClose deletes it when it
  // closes. An open dialog is therefore reused with its contents, while a closed one is made
  // afresh by the next call.
  if (!dialog) {
    dialog = make();
    dialog->setAttribute(Qt::WA_DeleteOnClose);
  }
  dialog->show();
  dialog->raise();
  dialog->activateWindow();
}

}  // namespace

// The order of the build steps matters. The popup, the start page and the toolbar connect to
// actions made by BuildMenus, and the toolbar's buttons are children of the ToolBar frame made by
// BuildControls. The window begins in the state without a site, with the start page showing.
frmWebTool::frmWebTool(AppState& state, PasswordStore& passwords, QWidget* parent)
    : QMainWindow(parent), state_(state), lifeCycle_(state, passwords, *this) {
  setObjectName("frmWebTool");
  setWindowTitle("Tessarin");
  setWindowIcon(ProgramIcon());
  BuildMenus();
  BuildPopup();
  BuildControls();
  BuildToolbar();

  // The client area is 8000 x 4000 twips, a tenth of the screen from its top and left.
  resize(Twips(8000), Twips(4000) + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
  // There may be no primary screen; the window is then left where the system puts it.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    move(area.width() / 10, area.height() / 10);
  }
  // A window that is not yet shown gets its resize event only shortly before it appears, so the
  // controls are placed by hand here. The column widths set next need the grid in place.
  PlaceControls();
  // Column widths follow the grid's width at start-up only.
  grdSite->SetColumnUnits((width() - Twips(150)) / 20);
  ShowSiteState(false);
}

// Stopped here rather than left to the members' destructors: the notifiers are child objects,
// which Qt deletes only after this class's own members are gone, so they would outlive the session
// whose descriptors they watch.
frmWebTool::~frmWebTool() { StopLivePreview(); }

// Runs once after construction. The program's state and files are loaded before the recent sites
// are shown, because ShowRecentSites also looks for the demo through state_'s paths. The startup
// file comes last, when the window is ready to show a site.
void frmWebTool::Load(const std::string& binDir, const std::string& argument) {
  InitProgramState(state_, binDir);
  grdSite->fMouseDown = false;
  LoadProgramFiles(state_);
  lifeCycle_.LoadRecentSites();
  ShowRecentSites();
  mnuViewShow1->setText("All Children");
  lifeCycle_.OpenStartupFile(argument);
}

// Makes all menus and items first and connects them afterwards. The object names match the member
// names, so an item can be found by name as well as through its pointer.
void frmWebTool::BuildMenus() {
  QMenuBar* bar = menuBar();
  mnuFile = Menu(bar, "mnuFile", "&File");
  mnuFileNew = Item(mnuFile, "mnuFileNew", "&New Site");
  mnuFileOpen = Item(mnuFile, "mnuFileOpen", "&Open Site", QKeySequence(Qt::CTRL | Qt::Key_O));
  mnuFileSave = Item(mnuFile, "mnuFileSave", "&Save Site", QKeySequence(Qt::CTRL | Qt::Key_S));
  mnuFileSaveAs = Item(mnuFile, "mnuFileSaveAs", "Save Site &as");
  mnuFileImport = Item(mnuFile, "mnuFileImport", "&Import Site File");
  mnuFileSep1 = Separator(mnuFile, "mnuFileSep1");
  mnuFileNewPage = Item(mnuFile, "mnuFileNewPage", "New &Web Object", QKeySequence(Qt::CTRL | Qt::Key_N));
  mnuFileNewInstance = Item(mnuFile, "mnuFileNewInstance", "New Ins&tance of Object");
  mnuFileRemovePage = Item(mnuFile, "mnuFileRemovePage", "&Remove Web Object", QKeySequence(Qt::Key_Delete));
  mnuFileSep2 = Separator(mnuFile, "mnuFileSep2");
  // A fixed set of kMaxRecentSites hidden items is made once. ShowRecentSites later fills and
  // shows as many as there are sites, so no action is created or deleted while the program runs.
  for (std::size_t i = 1; i <= kMaxRecentSites; ++i) {
    const std::string name = "mnuFileRecent" + std::to_string(i);
    QAction* recent = Item(mnuFile, name.c_str(), QString());
    recent->setVisible(false);
    // The list's own bytes are opened; the caption only shows them.
    connect(recent, &QAction::triggered, this, [this, i] {
      // The list is read at the moment of the click, not when the item was made. i counts from 1,
      // so item 1 opens sites[0]; the size check covers a list that has become shorter since the
      // caption was set.
      const std::vector<std::string>& sites = lifeCycle_.RecentSites();
      // The path is copied before the call: sites refers to lifeCycle_'s own list, and a reference
      // to one of its elements would not survive a change to that list while the site is being
      // opened.
      if (i <= sites.size()) lifeCycle_.OpenRecentSite(std::string(sites[i - 1]));
    });
    mnuFileRecent.push_back(recent);
  }
  mnuFileRecentSep = Separator(mnuFile, "mnuFileRecentSep");
  mnuFileRecentSep->setVisible(false);
  mnuFileExit = Item(mnuFile, "mnuFileExit", "E&xit", QKeySequence(Qt::CTRL | Qt::Key_Q));

  mnuView = Menu(bar, "mnuView", "&View");
  mnuViewShow1 = Item(mnuView, "mnuViewShow1", "Show");
  // RefreshGrid passes this check mark to GridDrawing, so it is part of what the grid shows and
  // not just a decoration.
  mnuViewShow1->setCheckable(true);

  mnuUndoRedo = Menu(bar, "mnuUndoRedo", "&Edit");
  mnuEditUndo = Item(mnuUndoRedo, "mnuEditUndo", "&Undo", QKeySequence(Qt::CTRL | Qt::Key_Z));
  mnuEditRedo = Item(mnuUndoRedo, "mnuEditRedo", "&Redo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));

  mnuEdit = Menu(bar, "mnuEdit", "&Object");
  mnuObjectDetails = Item(mnuEdit, "mnuObjectDetails", "&Properties", QKeySequence(Qt::ALT | Qt::Key_Return));
  Separator(mnuEdit, "mnuObjectSep1");
  mnuEditPage = Item(mnuEdit, "mnuEditPage", "&Edit");
  mnuEditPreview = Item(mnuEdit, "mnuEditPreview", "Pre&view");
  Separator(mnuEdit, "mnuObjectSep2");
  mnuEditCopy = Item(mnuEdit, "mnuEditCopy", "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C));
  mnuEditPaste = Item(mnuEdit, "mnuEditPaste", "Pa&ste", QKeySequence(Qt::CTRL | Qt::Key_V));
  mnuObjectChangeRef = Item(mnuEdit, "mnuObjectChangeRef", "Change &Ref Name");

  mnuOptions = Menu(bar, "mnuOptions", "O&ptions");
  mnuOptionsSite = Item(mnuOptions, "mnuOptionsSite", "&Site");
  mnuOptionsTypes = Item(mnuOptions, "mnuOptionsTypes", "&Types");
  mnuOptionsTessarin = Item(mnuOptions, "mnuOptionsTessarin", "T&essarin");

  mnuTools = Menu(bar, "mnuTools", "&Tools");
  mnuToolsFind = Item(mnuTools, "mnuToolsFind", "&Find", QKeySequence(Qt::CTRL | Qt::Key_F));
  mnuToolsSearchAndReplace = Item(mnuTools, "mnuToolsSearchAndReplace", "Search and &Replace");
  Separator(mnuTools, "mnuToolsSep");
  mnuToolsUpdated = Item(mnuTools, "mnuToolsUpdated", "Mark &Updated");
  mnuToolsGenerated = Item(mnuTools, "mnuToolsGenerated", "Mark Generated");
  Separator(mnuTools, "mnuToolsSep1");
  mnuToolsGeneratePage = Item(mnuTools, "mnuToolsGeneratePage", "&Generate Object", QKeySequence(Qt::Key_F5));
  mnuToolsGenerateAll =
      Item(mnuTools, "mnuToolsGenerateAll", "Generate &All Objects", QKeySequence(Qt::SHIFT | Qt::Key_F5));
  Separator(mnuTools, "mnuToolsSep2");
  mnuToolsInstallObject =
      Item(mnuTools, "mnuToolsInstallObject", "&Install Object", QKeySequence(Qt::Key_F6));
  mnuToolsInstallAll =
      Item(mnuTools, "mnuToolsInstallAll", "Install Al&l", QKeySequence(Qt::SHIFT | Qt::Key_F6));
  mnuToolsCheckServer = Item(mnuTools, "mnuToolsCheckServer", "Check Server");
  mnuToolsRefreshObject = Item(mnuTools, "mnuToolsRefreshObject", "Refresh &Object");
  mnuToolsRefreshAll = Item(mnuTools, "mnuToolsRefreshAll", "Refresh All");
  mnuToolsRefreshObject->setVisible(false);
  mnuToolsRefreshAll->setVisible(false);
  Separator(mnuTools, "mnuToolsSep3");
  mnuToolsCheckLinks = Item(mnuTools, "mnuToolsCheckLinks", "Check Lin&ks");
  mnuToolsLivePreview = Item(mnuTools, "mnuToolsLivePreview", "Live Preview");
  mnuToolsLivePreview->setCheckable(true);

  mnuHelp = Menu(bar, "mnuHelp", "&Help");
  mnuHelpManual = Item(mnuHelp, "mnuHelpManual", "Tessarin &Help", QKeySequence(Qt::Key_F1));
  mnuHelpAbout = Item(mnuHelp, "mnuHelpAbout", "&About Tessarin");

  connect(mnuFileNew, &QAction::triggered, this, [this] { lifeCycle_.NewSite(); });
  connect(mnuHelpManual, &QAction::triggered, this, &frmWebTool::mnuHelpManual_Click);
  connect(mnuFileOpen, &QAction::triggered, this, [this] { lifeCycle_.OpenSite(); });
  connect(mnuFileSave, &QAction::triggered, this, [this] { lifeCycle_.SaveSite(); });
  connect(mnuFileSaveAs, &QAction::triggered, this, [this] { lifeCycle_.SaveSiteAs(); });
  connect(mnuFileImport, &QAction::triggered, this, [this] { lifeCycle_.ImportSite(); });
  // Exit goes through close(), and so through closeEvent, where lifeCycle_ can still refuse.
  connect(mnuFileExit, &QAction::triggered, this, &QWidget::close);
  // The items are brought up to date each time the File menu opens, so changes to the list need no
  // notice to the window.
  connect(mnuFile, &QMenu::aboutToShow, this, &frmWebTool::ShowRecentSites);
  connect(mnuEditUndo, &QAction::triggered, this, &frmWebTool::mnuEditUndo_Click);
  connect(mnuEditRedo, &QAction::triggered, this, &frmWebTool::mnuEditRedo_Click);
  connect(mnuFileNewPage, &QAction::triggered, this, &frmWebTool::mnuFileNewPage_Click);
  connect(mnuFileRemovePage, &QAction::triggered, this, &frmWebTool::mnuFileRemovePage_Click);
  connect(mnuEditCopy, &QAction::triggered, this, &frmWebTool::mnuEditCopy_Click);
  connect(mnuEditPaste, &QAction::triggered, this, &frmWebTool::mnuEditPaste_Click);
  connect(mnuObjectChangeRef, &QAction::triggered, this, &frmWebTool::mnuObjectChangeRef_Click);
  connect(mnuObjectDetails, &QAction::triggered, this, &frmWebTool::mnuObjectDetails_Click);
  connect(mnuViewShow1, &QAction::triggered, this, &frmWebTool::mnuViewShow_Click);
  connect(mnuOptionsSite, &QAction::triggered, this, &frmWebTool::mnuOptionsSite_Click);
  connect(mnuOptionsTypes, &QAction::triggered, this, &frmWebTool::mnuOptionsTypes_Click);
  connect(mnuOptionsTessarin, &QAction::triggered, this, &frmWebTool::mnuOptionsTessarin_Click);
  connect(mnuHelpAbout, &QAction::triggered, this, &frmWebTool::mnuHelpAbout_Click);
  connect(mnuToolsGeneratePage, &QAction::triggered, this, &frmWebTool::mnuToolsGeneratePage_Click);
  connect(mnuToolsGenerateAll, &QAction::triggered, this, &frmWebTool::mnuToolsGenerateAll_Click);
  connect(mnuToolsUpdated, &QAction::triggered, this, &frmWebTool::mnuToolsUpdated_Click);
  connect(mnuToolsGenerated, &QAction::triggered, this, &frmWebTool::mnuToolsGenerated_Click);
  connect(mnuToolsInstallObject, &QAction::triggered, this, &frmWebTool::mnuToolsInstallObject_Click);
  connect(mnuToolsInstallAll, &QAction::triggered, this, &frmWebTool::mnuToolsInstallAll_Click);
  connect(mnuToolsCheckServer, &QAction::triggered, this, &frmWebTool::mnuToolsCheckServer_Click);
  connect(mnuToolsCheckLinks, &QAction::triggered, this, &frmWebTool::mnuToolsCheckLinks_Click);
  connect(mnuToolsLivePreview, &QAction::triggered, this, &frmWebTool::mnuToolsLivePreview_Click);
  connect(mnuEditPage, &QAction::triggered, this, &frmWebTool::mnuEditPage_Click);
  connect(mnuEditPreview, &QAction::triggered, this, &frmWebTool::mnuEditPreview_Click);
  connect(mnuToolsFind, &QAction::triggered, this, &frmWebTool::mnuToolsFind_Click);
  connect(mnuToolsSearchAndReplace, &QAction::triggered, this, &frmWebTool::mnuToolsSearchAndReplace_Click);
  // A summary stays until the next command. A menu tells of a chosen item before the
  // item's own handler runs, so a command's new summary is not cleared.
  for (QMenu* menu : {mnuFile, mnuView, mnuEdit, mnuOptions, mnuTools, mnuHelp}) {
    connect(menu, &QMenu::triggered, this, [this] { lblSummary->clear(); });
  }
}

// Writes one list of sites into two places, the File menu and the start page, and hides the
// entries beyond its end. The separator shows only when there is at least one site, and the demo
// button only when FindDemo finds something.
void frmWebTool::ShowRecentSites() {
  const std::vector<std::string>& sites = lifeCycle_.RecentSites();
  for (std::size_t i = 0; i < mnuFileRecent.size(); ++i) {
    QAction* recent = mnuFileRecent[i];
    recent->setVisible(i < sites.size());
    if (i >= sites.size()) continue;
    // The first digit becomes the access key, and each "&" in a path is doubled so that Qt shows
    // it: the first site "/home/a&b" gets the caption "&1 /home/a&&b". The path is filled in last,
    // so a "%1" inside it is not taken for a placeholder.
    recent->setText(QString("&%1 %2").arg(i + 1).arg(ToQ(sites[i]).replace("&", "&&")));
  }
  for (std::size_t i = 0; i < cmdStartRecent.size(); ++i) {
    QPushButton* recent = cmdStartRecent[i];
    recent->setVisible(i < sites.size());
    if (i < sites.size()) recent->setText(ToQ(sites[i]).replace("&", "&&"));
  }
  mnuFileRecentSep->setVisible(!sites.empty());
  cmdStartDemo->setVisible(!FindDemo(state_.AppPath, state_.BinPath).empty());
}

// Each popup item mirrors a menu-bar action, so the popup needs no handlers or enabling rules of
// its own. BuildMenus must have run, because Mirror reads each action's shortcut and state.
void frmWebTool::BuildPopup() {
  mnuPopup = new QMenu("PopUp", this);
  mnuPopup->setObjectName("mnuPopup");
  mnuPopupCopy = Mirror(mnuPopup, "mnuPopupCopy", "Copy", mnuEditCopy);
  mnuPopupPaste = Mirror(mnuPopup, "mnuPopupPaste", "Paste", mnuEditPaste);
  mnuPopupDelete = Mirror(mnuPopup, "mnuPopupDelete", "Delete", mnuFileRemovePage);
  Separator(mnuPopup, "mnuPopupSep1");
  mnuPopupEdit = Mirror(mnuPopup, "mnuPopupEdit", "Edit", mnuEditPage);
  mnuPopupPreview = Mirror(mnuPopup, "mnuPopupPreview", "Preview", mnuEditPreview);
  Separator(mnuPopup, "mnuPopupSep3");
  mnuPopupGenerate = Mirror(mnuPopup, "mnuPopupGenerate", "Generate", mnuToolsGeneratePage);
  mnuPopupInstall = Mirror(mnuPopup, "mnuPopupInstall", "Install", mnuToolsInstallObject);
  Separator(mnuPopup, "mnuPopupSep2");
  mnuPopupDetails = Mirror(mnuPopup, "mnuPopupDetails", "Properties", mnuObjectDetails);
}

// Builds the page shown while no site is open. Its recent buttons work as the File menu's items
// do: a fixed number, hidden at first and filled by ShowRecentSites.
void frmWebTool::BuildStartPage(QWidget* client) {
  StartPage = new QWidget(client);
  StartPage->setObjectName("StartPage");
  auto* layout = new QVBoxLayout(StartPage);
  auto* welcome = new QLabel("Build a new site, or open one you have made before.", StartPage);
  welcome->setObjectName("lblStartWelcome");
  layout->addWidget(welcome);
  auto* buttons = new QHBoxLayout;
  cmdStartNew = new QPushButton("&New Site...", StartPage);
  cmdStartNew->setObjectName("cmdStartNew");
  cmdStartOpen = new QPushButton("&Open Site...", StartPage);
  cmdStartOpen->setObjectName("cmdStartOpen");
  cmdStartDemo = new QPushButton("Open the &Demo Site", StartPage);
  cmdStartDemo->setObjectName("cmdStartDemo");
  for (QPushButton* button : {cmdStartNew, cmdStartOpen, cmdStartDemo}) {
    // Room for the caption in every font.
    button->setMinimumWidth(button->fontMetrics().horizontalAdvance(button->text()) + Twips(360));
    buttons->addWidget(button);
  }
  buttons->addStretch();
  layout->addLayout(buttons);
  auto* recentTitle = new QLabel("Recent sites:", StartPage);
  recentTitle->setObjectName("lblStartRecent");
  layout->addWidget(recentTitle);
  for (std::size_t i = 1; i <= kMaxRecentSites; ++i) {
    auto* recent = new QPushButton(StartPage);
    recent->setObjectName(QString("cmdStartRecent%1").arg(i));
    recent->setFlat(true);
    recent->setStyleSheet("text-align: left");
    recent->hide();
    connect(recent, &QPushButton::clicked, this, [this, i] {
      const std::vector<std::string>& sites = lifeCycle_.RecentSites();
      if (i <= sites.size()) lifeCycle_.OpenRecentSite(std::string(sites[i - 1]));
      // The File menu refreshes itself when it opens, but this page has no such moment, so it is
      // refreshed after each attempt to open a site.
      ShowRecentSites();
    });
    layout->addWidget(recent);
    cmdStartRecent.push_back(recent);
  }
  layout->addStretch();
  // The buttons trigger the menu's own actions, so New and Open have one path whichever way they
  // are started.
  connect(cmdStartNew, &QPushButton::clicked, mnuFileNew, &QAction::trigger);
  connect(cmdStartOpen, &QPushButton::clicked, mnuFileOpen, &QAction::trigger);
  connect(cmdStartDemo, &QPushButton::clicked, this, &frmWebTool::cmdStartDemo_Click);
}

// Finds a folder for the working copy, copies the demo there and opens the copy. Each step that
// fails shows a message and ends the command, leaving the window as it was.
void frmWebTool::cmdStartDemo_Click() {
  const std::string folder = DemoWorkingFolder();
  if (folder.empty()) {
    state_.ui.MessageBox("The demo needs a home folder to copy it to (HOME is not set).",
                         MsgStyle::Exclamation);
    return;
  }
  std::string error;
  // An empty result means failure, with the reason in error. On success the returned file is the
  // one that gets opened, not the demo that FindDemo found.
  const std::string siteFile = MakeDemoCopy(FindDemo(state_.AppPath, state_.BinPath), folder, error);
  if (siteFile.empty()) {
    state_.ui.MessageBox(error, MsgStyle::Exclamation);
    return;
  }
  // The copy is opened by the same call as a site from the recent list; the captions are refreshed
  // afterwards in case that list has changed.
  lifeCycle_.OpenRecentSite(siteFile);
  ShowRecentSites();
}

// Makes the controls inside the client area and the labels in the status bar. Apart from the
// logo's fixed place, the sizes come from PlaceControls, not from a layout, so a new control in
// the client area must be placed there too.
void frmWebTool::BuildControls() {
  auto* client = new QWidget(this);
  client->setObjectName("client");
  setCentralWidget(client);

  ToolBar = new QFrame(client);
  ToolBar->setObjectName("ToolBar");
  ToolBar->setAutoFillBackground(true);
  // The frame fills its background with the palette's Window colour. Only this copy of the palette
  // is changed, so other controls keep theirs.
  QPalette grey = ToolBar->palette();
  grey.setColor(QPalette::Window, QColor(192, 192, 192));
  grey.setColor(QPalette::WindowText, QColor(192, 192, 192));
  ToolBar->setPalette(grey);

  grdSite = new SiteGridView(state_, client);
  connect(grdSite, &SiteGridView::DblClick, this, &frmWebTool::grdSite_DblClick);
  connect(grdSite, &SiteGridView::OpenRequested, this, &frmWebTool::grdSite_Open);
  connect(grdSite, &SiteGridView::PropertiesRequested, this, &frmWebTool::mnuObjectDetails_Click);
  connect(grdSite, &SiteGridView::DragDrop, this, [this](QPoint at) { grdSite_DragDrop(at.x(), at.y()); });
  // QMenu::popup takes a position on the screen, so the point sent with PopupRequested must be in
  // global coordinates.
  connect(grdSite, &SiteGridView::PopupRequested, this, [this](QPoint at) { mnuPopup->popup(at); });

  // The count and the last command's summary live in the status area below the grid,
  // which the grid never covers at any window size.
  lblSummary = new QLabel(this);
  lblSummary->setObjectName("lblSummary");
  lblNoOfObjects = new QLabel("0", this);
  lblNoOfObjects->setObjectName("lblNoOfObjects");
  lblNoOfObjects->setAlignment(Qt::AlignCenter);
  lblNoOfObjects->setMinimumWidth(Twips(735));
  Label2 = new QLabel("Objects", this);
  Label2->setObjectName("Label2");
  // The window has no size grip: the caption keeps a little room from the window's edge.
  Label2->setContentsMargins(0, 0, Twips(120), 0);
  lblPreview = new QLabel(this);
  lblPreview->setObjectName("lblPreview");
  // Lets the user select the preview's address with the mouse and copy it into a browser.
  lblPreview->setTextInteractionFlags(Qt::TextSelectableByMouse);
  lblPreview->setVisible(false);
  QStatusBar* status = statusBar();
  status->setSizeGripEnabled(false);
  // The stretch of 1 gives the summary all the width left over by the permanent labels, which stay
  // at the right.
  status->addWidget(lblSummary, 1);
  status->addPermanentWidget(lblPreview);
  status->addPermanentWidget(lblNoOfObjects);
  status->addPermanentWidget(Label2);

  imgLogo = new QLabel(client);
  imgLogo->setObjectName("imgLogo");
  imgLogo->setPixmap(LogoPicture());
  imgLogo->setGeometry(Twips(2280), Twips(1200), Twips(3000), Twips(900));
  BuildStartPage(client);
}

// Makes the buttons from a table, each tied to the menu action it triggers. The table holds the
// action pointers themselves, so the menus must exist before this runs.
void frmWebTool::BuildToolbar() {
  struct Button {
    // Address of the window's member pointer that the loop sets to the new button.
    PictureButton** button;
    const char* name;
    ToolPicture picture;
    int x;
    QAction* command;
  };
  const Button buttons[] = {
      {&imgTbNew, "imgTbNew", ToolPicture::New, 120, mnuFileNewPage},
      {&imgTbCut, "imgTbCut", ToolPicture::Cut, 600, mnuFileRemovePage},
      {&imgTbCopy, "imgTbCopy", ToolPicture::Copy, 960, mnuEditCopy},
      {&imgTbPaste, "imgTbPaste", ToolPicture::Paste, 1320, mnuEditPaste},
      {&imgTbGen, "imgTbGen", ToolPicture::Generate, 1800, mnuToolsGeneratePage},
      {&imgTbInstall, "imgTbInstall", ToolPicture::Install, 2160, mnuToolsInstallObject},
  };
  for (const Button& b : buttons) {
    auto* button =
        new PictureButton(b.name, ToolbarPicture(b.picture, false), ToolbarPicture(b.picture, true), ToolBar);
    button->move(Twips(b.x), Twips(120));
    // The tooltip is the menu caption without its access-key mark: "Pa&ste" becomes "Paste".
    // text() returns a copy, so the action's caption is unchanged.
    button->setToolTip(b.command->text().remove('&'));
    // A button is enabled exactly when its menu item is.
    button->setEnabled(b.command->isEnabled());
    // The action pointer is copied into the lambda. The table and b are gone when the signal
    // arrives, so capturing b by reference would leave it dangling.
    connect(b.command, &QAction::changed, button,
            [button, command = b.command] { button->setEnabled(command->isEnabled()); });
    connect(button, &PictureButton::clicked, b.command, &QAction::trigger);
    *b.button = button;
  }
}

// Places everything from the window's current size; called once by the constructor and then on
// every resize. All lengths are given in twips and converted, so pixel values such as w and h must
// not be mixed in unconverted.
void frmWebTool::PlaceControls() {
  const int w = width();
  const int h = height();
  ToolBar->setGeometry(0, 0, w - Twips(150), Twips(495));
  // The margins are taken off only when the window is larger than they are; otherwise the full
  // size is used, so neither value can become zero or negative through the subtraction.
  const int gridWidth = w > Twips(150) ? w - Twips(150) : w;
  const int gridHeight = h > Twips(1500) ? h - Twips(1500) : h;
  // The grid ends above the status area even where the window's frame leaves less room.
  const int client = h - menuBar()->sizeHint().height() - statusBar()->sizeHint().height();
  // With a window 400 pixels high and menu and status bars of 20 each, client is 360, and room is
  // that less the grid's top offset. The lower bound of 0 keeps a very small window from giving a
  // negative height.
  const int room = std::max(0, client - Twips(480));
  grdSite->setGeometry(0, Twips(480), gridWidth, std::min(gridHeight, room));
  const int logoBottom = imgLogo->geometry().bottom() + Twips(120);
  // The page begins just below the logo and has a margin of 600 twips on both sides, hence the
  // 1200 taken from the width.
  StartPage->setGeometry(Twips(600), logoBottom, std::max(0, w - Twips(1200)),
                         std::max(0, client - logoBottom));
}

// ActivationChange arrives both when the window gains and when it loses focus; the isActiveWindow
// test picks the gain. Without a site there is nothing to redraw.
void frmWebTool::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Files edited in other programs while the window was in the background count now.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && siteInitialised_) RefreshGrid();
}

void frmWebTool::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  PlaceControls();
  // The first resize event has an invalid old size with a width of -1, so the start-up column
  // widths are kept. A change of height alone does not refit the columns either.
  if (event->oldSize().width() > 0 && event->oldSize().width() != width()) grdSite->FitColumns();
}

// Switches the whole window between its two states, with and without a site. It changes only what
// is visible and enabled; it neither loads nor draws a site, so callers that need fresh rows must
// also call RefreshGrid.
void frmWebTool::ShowSiteState(bool initialised) {
  siteInitialised_ = initialised;
  // Hiding these items also disables them and their shortcuts, so Ctrl+S does nothing without a
  // site. The toolbar's New and Cut buttons follow through the changed signal.
  for (QAction* item : {mnuFileNewPage, mnuFileRemovePage, mnuFileSep2, mnuFileSave, mnuFileSaveAs,
                        mnuFileImport, mnuOptionsSite, mnuFileNewInstance}) {
    item->setVisible(initialised);
  }
  // New Instance of Object is reserved: shown with a site, never enabled.
  mnuFileNewInstance->setEnabled(false);
  // A hidden action counts as disabled in Qt; the menu itself keeps the enabled state.
  mnuView->menuAction()->setVisible(false);
  mnuView->setEnabled(initialised);
  mnuViewShow1->setEnabled(false);
  mnuEdit->menuAction()->setEnabled(initialised);
  mnuTools->menuAction()->setEnabled(initialised);
  ToolBar->setEnabled(initialised);
  // The logo and start page share the client area with the grid, so exactly one of the two sides
  // is shown.
  imgLogo->setVisible(!initialised);
  StartPage->setVisible(!initialised);
  grdSite->setVisible(initialised);
  grdSite->setEnabled(initialised);
}

// The options are saved even if the close is then refused. The live preview is stopped only after
// Closing() has agreed, so a refused close leaves it running.
void frmWebTool::closeEvent(QCloseEvent* event) {
  SaveOptions(state_);
  if (lifeCycle_.Closing()) {
    StopLivePreview();
    event->accept();
  } else {
    event->ignore();
  }
}

// Starts the window on a new set of site data. The preview must end first, since its session was
// made for the previous site's file and state.
void frmWebTool::SiteInit() {
  // The site the preview shows is closed.
  StopLivePreview();
  ShowSiteState(true);
  // The namespace is needed: inside this class the plain name finds this method, which takes no
  // argument.
  tessarin::SiteInit(state_);
  // The recorded steps belong to the previous site. They are cleared before RefreshGrid, which
  // sets the Undo and Redo captions from them.
  state_.Undo.Clear();
  RefreshGrid();
}

// Only shows the controls for an open site. Unlike SiteInit, it resets no data, keeps the undo
// steps and does not redraw.
void frmWebTool::ShowSite() { ShowSiteState(true); }

// Keeps the caption without the unsaved mark, which ShowChangedState adds afresh each time;
// otherwise marks would pile up in the title.
void frmWebTool::SetCaption(const std::string& caption) {
  caption_ = caption;
  ShowChangedState();
}

// Brings the title and the Undo and Redo items in line with state_. RefreshGrid ends with this, so
// a command that redraws need not call it. With the caption "shop" and unsaved changes, the title
// reads "shop *".
void frmWebTool::ShowChangedState() {
  setWindowTitle(ToQ(caption_ + (state_.fSiteChanged ? kUnsavedMarker : "")));
  mnuEditUndo->setText(ToQ(UndoCaption(state_.Undo.UndoText())));
  mnuEditUndo->setEnabled(state_.Undo.CanUndo());
  mnuEditRedo->setText(ToQ(UndoCaption(state_.Undo.RedoText())));
  mnuEditRedo->setEnabled(state_.Undo.CanRedo());
}

// UndoCmd returns the name of the step it took back; an empty name means nothing was undone, and
// the summary and grid then stay as they are.
void frmWebTool::mnuEditUndo_Click() {
  const std::string text = UndoCmd(state_);
  if (text.empty()) return;
  lblSummary->setText(ToQ("Undone: " + text + kFilesStay));
  RefreshGrid();
}

void frmWebTool::mnuEditRedo_Click() {
  const std::string text = RedoCmd(state_);
  if (text.empty()) return;
  lblSummary->setText(ToQ("Redone: " + text + "."));
  RefreshGrid();
}

// Opens the same dialog as the Site item of the Options menu, but with fEdit false.
void frmWebTool::ShowNewSiteOptions() { OpenSiteOptions(false); }

void frmWebTool::mnuToolsGeneratePage_Click() {
  GenerateObjectCmd(state_, SelectedRefs());
  RefreshGrid();
}

// The number of pages is found by comparison: a snapshot of the stamps is taken before the run and
// set against state_ afterwards. It must therefore be made before GenerateAllCmd. A cancelled run
// also reports the pages finished so far, with another wording.
void frmWebTool::mnuToolsGenerateAll_Click() {
  QElapsedTimer timer;
  timer.start();
  const StampSnapshot before(state_);
  GenerateAllCmd(state_);
  const int pages = before.PagesGenerated(state_);
  lblSummary->setText(ToQ(state_.fCancel ? CancelledGenerateSummary(pages, timer.elapsed())
                                         : GenerateSummary(pages, timer.elapsed())));
  RefreshGrid();
}

void frmWebTool::mnuToolsUpdated_Click() {
  MarkUpdatedCmd(state_, SelectedRefs());
  RefreshGrid();
}

void frmWebTool::mnuToolsGenerated_Click() {
  MarkGeneratedCmd(state_, SelectedRefs());
  RefreshGrid();
}

// Rebuilds all rows from state_ and replaces the grid's contents. Commands change only the model,
// so each must end here for its result to be seen. The current cell is remembered first, because
// the new rows know nothing of it.
void frmWebTool::RefreshGrid() {
  const int row = grdSite->Row();
  const int col = grdSite->Col();
  lblNoOfObjects->setText(QString::number(state_.SiteObjects.NoOfObjects()));
  GridDrawing drawing(state_, mnuViewShow1->isChecked());
  // DrawSite fills the rows that MarkDueRows then marks. After the move below, the drawing's rows
  // must not be used again.
  drawing.DrawSite();
  MarkDueRows(state_, drawing.Rows());
  grdSite->Grid()->SetRows(std::move(drawing.Rows()));
  // Row 0 is the heading, so the row is raised to at least 1 and then held to the last one. If row
  // 9 was current and 6 rows remain, numbered 0 to 5, row 5 becomes current. With only the heading
  // left, the result is 0.
  grdSite->SetCurrent(std::min(std::max(row, 1), grdSite->Rows() - 1), col);
  grdSite->KeepSelection();
  ShowChangedState();
}

// Returns the reference names of the selected rows from top to bottom, whichever way the selection
// was dragged: from row 5 up to row 3 gives rows 3, 4 and 5. The heading and rows without a name
// are skipped, so the result can be empty. An object shown on two selected rows is listed twice.
std::vector<std::string> frmWebTool::SelectedRefs() const {
  std::vector<std::string> refs;
  const int from = std::max(std::min(grdSite->SelStartRow, grdSite->SelEndRow), 1);
  const int to = std::max(grdSite->SelStartRow, grdSite->SelEndRow);
  for (int row = from; row <= to; ++row) {
    std::string ref = grdSite->Grid()->CellText(row, kColRef);
    if (!ref.empty()) refs.push_back(std::move(ref));
  }
  return refs;
}

void frmWebTool::mnuViewShow_Click() { RefreshGrid(); }

// fShowChildren belongs to the object, not to the row, so every row that shows this object is
// affected by the redraw.
void frmWebTool::grdSite_DblClick() {
  auto obj = GetObj(state_, grdSite->Grid()->CellText(grdSite->Row(), kColRef));
  obj->fShowChildren = !obj->fShowChildren;
  RefreshGrid();
}

// Unlike the double click, which toggles, this asks for a given state. Nothing is redrawn if the
// object is already in that state or has no children.
void frmWebTool::grdSite_Open(bool open) {
  auto obj = GetObj(state_, grdSite->Grid()->CellText(grdSite->Row(), kColRef));
  if (obj->fShowChildren == open || obj->NoOfChildren() == 0) return;
  obj->fShowChildren = open;
  RefreshGrid();
}

// Removes the selected objects as one undoable step. The names are collected first, because the
// rows no longer match the model once objects are gone.
void frmWebTool::mnuFileRemovePage_Click() {
  const std::vector<std::string> refs = SelectedRefs();
  if (refs.empty()) return;
  const int objectsBefore = state_.SiteObjects.NoOfObjects();
  {
    // The record lives only in this block, so it has ended before RefreshGrid shows the new undo
    // state. The same pattern is used for Paste, Change Ref Name, Link and Unlink.
    const RecordedChange change(state_, "Remove Web Object");
    RemoveObjects(state_, refs);
  }
  // The number comes from the object counts, not from the length of refs, which may hold the same
  // name twice. With 12 objects before and 9 after, the summary tells of 3.
  lblSummary->setText(ToQ(RemoveSummary(objectsBefore - state_.SiteObjects.NoOfObjects())));
  RefreshGrid();
  // No neighbour takes the selection: a second Del removes nothing the user did not choose.
  grdSite->ClearSelection();
}

// Works on the current row alone, even when several rows are selected. The grid needs no redraw.
void frmWebTool::mnuEditCopy_Click() { CopyCmd(state_, grdSite->Grid()->CellText(grdSite->Row(), kColRef)); }

void frmWebTool::mnuEditPaste_Click() {
  std::string pasted;
  {
    const RecordedChange change(state_, "Paste");
    pasted = PasteCmd(state_);
  }
  if (!pasted.empty()) RefreshGrid();
}

// Renames the selected objects as one recorded step and collects the old and new names in renames.
// The offer to replace them in the pages comes after that record has ended, so it is not part of
// the same step.
void frmWebTool::mnuObjectChangeRef_Click() {
  bool renamed = false;
  std::vector<std::pair<std::string, std::string>> renames;
  {
    const RecordedChange change(state_, "Change Ref Name");
    renamed = ChangeRefNameCmd(state_, SelectedRefs(), &renames);
  }
  if (!renamed) return;
  // Redrawn before the offer, so the grid already shows the new names, and once more only if pages
  // were changed.
  RefreshGrid();
  if (OfferReplaceInPages(state_, renames)) RefreshGrid();
}

// A drop on an object's row links, and a drop anywhere else unlinks. Only the target is worked out
// here; the commands get what was dragged through state_, not as an argument.
void frmWebTool::grdSite_DragDrop(int X, int Y) {
  grdSite->fMouseDown = false;
  const int row = grdSite->GetRow(X, Y);
  // The heading counts as outside. In a grid of 6 rows, only rows 1 to 5 are targets.
  if (row <= 0 || row > grdSite->Rows() - 1) {
    bool unlinked = false;
    {
      const RecordedChange change(state_, "Unlink");
      unlinked = DropOutsideRowsCmd(state_);
    }
    if (unlinked) RefreshGrid();
    return;
  }
  grdSite->HighLightRow(row, false);
  // Makes the target the current row, so that RefreshGrid returns to it after the link is made.
  grdSite->SetCurrent(row, grdSite->Col());
  bool linked = false;
  {
    const RecordedChange change(state_, "Link");
    linked = DropOnRowCmd(state_, grdSite->Grid()->CellText(row, kColRef));
  }
  if (linked) {
    RefreshGrid();
    // The highlight is set again on the new rows. Row() is used because RefreshGrid may have moved
    // the current row to stay within the grid.
    grdSite->HighLightRow(grdSite->Row(), false);
  }
}

// The dialog calls back SiteInit through the function it is given. fEdit is set after ShowOnce,
// when the dialog surely exists, and so also changes the mode of one that was already open.
void frmWebTool::OpenSiteOptions(bool fEdit) {
  ShowOnce(siteOptions_, [this] {
    return new frmEditProject(
        state_, [this] { SiteInit(); }, this);
  });
  siteOptions_->fEdit = fEdit;
}

void frmWebTool::mnuOptionsSite_Click() { OpenSiteOptions(true); }

void frmWebTool::mnuToolsInstallObject_Click() {
  InstallObjectCmd(state_, SelectedRefs());
  RefreshGrid();
}

// Stops at once if the link guard refuses. With fCheckServer set, CheckServerCmd does the work and
// supplies the summary; otherwise InstallAllCmd runs and the result is counted from the stamps.
void frmWebTool::mnuToolsInstallAll_Click() {
  if (!LinksAllowInstallAll(state_)) return;
  if (state_.SiteOptions.fCheckServer) {
    const std::optional<InstallResults> results = CheckServerCmd(state_);
    // No results means there is nothing to report, so the summary is left alone; the grid is
    // redrawn in either case.
    if (results) lblSummary->setText(ToQ(SummaryLine(*results)));
    RefreshGrid();
    return;
  }
  // What the plan would hand over and did not get its Uploaded stamp has failed.
  std::vector<std::string> due;
  // The names are taken from the plan before the transfer begins, since the stamps set by
  // installing are what the count below is measured by.
  for (const InstallTransfer& transfer : MakeInstallAllPlan(state_).Transfers())
    due.push_back(transfer.RefName);
  const StampSnapshot before(state_);
  InstallAllCmd(state_);
  // Counts the due objects that were stamped since the snapshot. With 5 due and 3 stamped, the
  // summary gets 3 installed and 2 failed.
  const int installed = before.Uploaded(state_, due);
  lblSummary->setText(ToQ(InstallSummary(installed, static_cast<int>(due.size()) - installed)));
  RefreshGrid();
}

// Runs the server check on request, whatever fCheckServer says, behind the same link guard as
// Install All. Without results, neither the summary nor the grid changes.
void frmWebTool::mnuToolsCheckServer_Click() {
  if (!LinksAllowInstallAll(state_)) return;
  const std::optional<InstallResults> results = CheckServerCmd(state_);
  if (!results) return;
  lblSummary->setText(ToQ(SummaryLine(*results)));
  RefreshGrid();
}

void frmWebTool::mnuToolsCheckLinks_Click() {
  ShowOnce(checkLinks_, [this] { return new frmCheckLinks(state_, *this, this); });
  // Runs on every call, so choosing the item again while the dialog is open checks the links anew.
  checkLinks_->Check();
}

// Makes the row of the named object current, opening its parent first if need be. An object under
// a closed parent has no row, so the children of its first parent are shown and the grid redrawn
// before the search.
void frmWebTool::ShowObjectRow(const std::string& ref) {
  const auto obj = GetObj(state_, ref);
  if (obj->NoOfParents() > 0) {
    ShowChildrenOfParent(state_, obj->GetParent(1));
    RefreshGrid();
  }
  // 0 can stand for "not found" because row 0 is the heading. The loop runs to the end, so for an
  // object on rows 3 and 8 the last one, 8, is chosen.
  int found = 0;
  for (int row = 1; row < grdSite->Rows(); ++row) {
    if (grdSite->Grid()->CellText(row, kColRef) == ref) found = row;
  }
  if (found == 0) return;
  grdSite->HighLightRow(found, false);
  grdSite->SetCurrent(found, grdSite->Col());
}

// The new Updated dates show at the next redraw.
void frmWebTool::mnuEditPage_Click() {
  // All selected objects are handed over in one call. The watch must follow the start, since the
  // timer runs only while the starter has programs to watch.
  EditCmd(state_, *starter_, SelectedRefs());
  WatchStartedPrograms();
}

// Polls the started programs every 50 milliseconds so that early exits are reported without
// blocking the window. The timer is made on first use, kept for later ones, and stops itself when
// no program is left to watch.
void frmWebTool::WatchStartedPrograms() {
  if (startedPrograms_ == nullptr) {
    startedPrograms_ = new QTimer(this);
    startedPrograms_->setInterval(50);
    connect(startedPrograms_, &QTimer::timeout, this, [this] {
      ReportEarlyExits(state_, *starter_);
      if (!starter_->Watching()) startedPrograms_->stop();
    });
  }
  if (starter_->Watching()) startedPrograms_->start();
}

void frmWebTool::mnuEditPreview_Click() {
  // Moves the current cell to the reference column of the same row, so the preview and the grid
  // point to the same object.
  grdSite->SetCurrent(grdSite->Row(), kColRef);
  PreviewCmd(state_, *starter_, grdSite->Grid()->CellText(grdSite->Row(), kColRef));
  WatchStartedPrograms();
}

// Works as a switch: a running preview is stopped, otherwise one is started. The session becomes a
// member only after a successful start, so preview_ being set means that a preview is running.
void frmWebTool::mnuToolsLivePreview_Click() {
  if (preview_ != nullptr) {
    StopLivePreview();
    return;
  }
  // Qt has already changed the check mark by the time of the click. It is taken back until the
  // start succeeds, so every early return leaves the item unchecked. setChecked does not emit
  // triggered, so this handler is not entered again.
  mnuToolsLivePreview->setChecked(false);
  auto session = std::make_unique<PreviewSession>(
      state_, PreviewOptions{kPreviewPort, true, lifeCycle_.SiteFileName(), nullptr});
  std::string error;
  if (!session->Start(error)) {
    state_.ui.MessageBox(error, MsgStyle::Critical);
    return;
  }
  preview_ = std::move(session);
  // The session signals its work through two file descriptors. The notifiers let Qt's event loop
  // call RunJobs and HandleChanges in the window's own thread, so these can use state_ without a
  // lock against the window's handlers.
  previewJobs_ = new QSocketNotifier(preview_->JobFd(), QSocketNotifier::Read, this);
  connect(previewJobs_, &QSocketNotifier::activated, this, [this] { preview_->RunJobs(); });
  previewChanges_ = new QSocketNotifier(preview_->WatchFd(), QSocketNotifier::Read, this);
  connect(previewChanges_, &QSocketNotifier::activated, this, [this] { preview_->HandleChanges(); });
  mnuToolsLivePreview->setChecked(true);
  lblPreview->setText(ToQ("Live Preview: " + preview_->Address()));
  lblPreview->setVisible(true);
  // The browser opens at the current row's object. If no opener is found or it does not start, the
  // preview still runs and its address stays in the status bar.
  const Lookup<WebObj> current = GetObj(state_, grdSite->Grid()->CellText(grdSite->Row(), kColRef));
  const std::string browser = ProgramOnPath("xdg-open");
  if (!browser.empty() && starter_->Start(browser, preview_->UrlOf(*current))) WatchStartedPrograms();
}

// May be called at any time and does nothing without a preview, so closing, opening another site
// and the destructor need not test first.
void frmWebTool::StopLivePreview() {
  if (preview_ == nullptr) return;
  // The notifiers go before the session: they watch its descriptors, and their handlers use
  // preview_.
  delete previewJobs_;
  delete previewChanges_;
  previewJobs_ = previewChanges_ = nullptr;
  preview_.reset();
  mnuToolsLivePreview->setChecked(false);
  lblPreview->setVisible(false);
  lblPreview->clear();
}

// A new dialog begins in replace mode, so find mode is set after it has been made or brought to
// the front.
void frmWebTool::mnuToolsFind_Click() {
  ShowOnce(find_, [this] { return new frmFind(state_, *this, this); });
  find_->SetFindMode();
}

void frmWebTool::mnuToolsSearchAndReplace_Click() {
  ShowOnce(find_, [this] { return new frmFind(state_, *this, this); });
}

// Opening the types editor, also again while it is open, reads the types file.
void frmWebTool::mnuOptionsTypes_Click() {
  // Made here rather than through ShowOnce because the types file must be read before the dialog
  // is shown, both for a new dialog and for one already open.
  if (!typesEditor_) {
    typesEditor_ = new frmEditTypes(
        state_, [this] { TypesReloaded(); }, this);
    typesEditor_->setAttribute(Qt::WA_DeleteOnClose);
  }
  typesEditor_->ReadTypesFile();
  typesEditor_->show();
  typesEditor_->raise();
  typesEditor_->activateWindow();
}

// Unlike the other dialogs, several of these may be open at once, so each call makes a new one.
// Its callback redraws the grid.
frmProperties* frmWebTool::NewPropertiesDialog() {
  auto* dialog = new frmProperties(
      state_, [this] { RefreshGrid(); }, this);
  // Entries whose dialog has been deleted are dropped whenever a new one is added, which keeps the
  // list from growing without end.
  std::erase_if(propertiesDialogs_, [](const QPointer<frmProperties>& closed) { return closed.isNull(); });
  propertiesDialogs_.emplace_back(dialog);
  return dialog;
}

void frmWebTool::ShowPropertiesDialog(frmProperties* dialog, int k) {
  // The designed position is centred over the main window; dialogs opened together lie
  // 250 twips apart.
  const QRect frame = geometry();
  // For a window at x 100 with a width of 800 and a dialog 300 wide, the left edge is 100 + 500 /
  // 2 = 350.
  const QPoint designed(frame.x() + (frame.width() - dialog->width()) / 2,
                        frame.y() + (frame.height() - dialog->height()) / 2);
  // Only the vertical position depends on k: 0 is the centre, and 3 lies 750 twips below it.
  dialog->move(designed + QPoint(0, Twips(250 * k)));
  dialog->show();
}

// Opens an empty properties dialog for a new object. The reference name can be typed only here,
// and fEdit is set before Init, the same order as for an existing object.
void frmWebTool::mnuFileNewPage_Click() {
  frmProperties* dialog = NewPropertiesDialog();
  dialog->txtRef->setEnabled(true);
  dialog->fEdit = false;
  dialog->Init();
  ShowPropertiesDialog(dialog, 0);
}

// Opens one dialog for each selected row, in either direction of selection. k grows with the rows
// and starts at 1, so the dialogs are staggered instead of hiding one another.
void frmWebTool::mnuObjectDetails_Click() {
  const int from = std::min(grdSite->SelStartRow, grdSite->SelEndRow);
  const int to = std::max(grdSite->SelStartRow, grdSite->SelEndRow);
  for (int row = from, k = 1; row <= to; ++row, ++k) {
    grdSite->SetCurrent(row, grdSite->Col());
    const auto obj = GetObj(state_, grdSite->Grid()->CellText(row, kColRef));
    if (!IsValidObj(*obj)) return;
    frmProperties* dialog = NewPropertiesDialog();
    // The dialog gets its own copy of the object in TmpItem, filled before Init is called.
    CopyObj(state_, *obj, dialog->TmpItem);
    // A reference name is changed only with Change Ref Name.
    dialog->txtRef->setEnabled(false);
    dialog->fEdit = true;
    dialog->Init();
    ShowPropertiesDialog(dialog, k);
  }
}

// A dialog that is closed but not yet deleted is left out by the visibility test. The window keeps
// the list; callers get plain pointers that are valid only as long as the dialogs exist.
std::vector<frmProperties*> frmWebTool::PropertiesDialogs() const {
  std::vector<frmProperties*> open;
  for (const QPointer<frmProperties>& dialog : propertiesDialogs_) {
    if (dialog && dialog->isVisible()) open.push_back(dialog);
  }
  return open;
}

void frmWebTool::mnuOptionsTessarin_Click() {
  // The connection is made together with the dialog, so there is one for each instance and
  // reopening does not add another. finished is emitted however the dialog ends, so the types are
  // shown afresh after a cancel too.
  ShowOnce(programOptions_, [this] {
    auto* dialog = new frmOptionsTessarin(state_, this);
    // It may have read another types file.
    connect(dialog, &QDialog::finished, this, &frmWebTool::TypesReloaded);
    return dialog;
  });
}

// Called by both the types editor and the program options. The grid is redrawn only with a site
// open, and the editor's table only while that dialog exists.
void frmWebTool::TypesReloaded() {
  if (siteInitialised_) RefreshGrid();
  if (typesEditor_) typesEditor_->RefreshTypeTable();
}

void frmWebTool::mnuHelpManual_Click() {
  const std::string manual = state_.AppPath + "/" + kManualFile;
  std::error_code error;
  // This overload reports trouble through error instead of throwing, so a path that cannot be read
  // ends in the same message as a missing file.
  if (!std::filesystem::is_regular_file(manual, error)) {
    state_.ui.MessageBox("The manual " + manual + " is not there.", MsgStyle::Exclamation);
    return;
  }
  const std::string opener = ProgramOnPath("xdg-open");
  // Start is tried only when an opener was found; both failures lead to the one message below.
  if (opener.empty() || !starter_->Start(opener, manual)) {
    state_.ui.MessageBox("The manual " + manual + " could not be opened: no program to open it was found.",
                         MsgStyle::Exclamation);
  }
}

void frmWebTool::mnuHelpAbout_Click() {
  ShowOnce(about_, [this] { return new frmHelpAbout(this); });
}

}  // namespace tessarin
