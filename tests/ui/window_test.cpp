/*
 * Checks the main window by reading its widgets and triggering its actions directly: menus,
 * toolbar, popup menu, the placing of the grid and the About box. Each test builds its own site
 * state, password store and window, so nothing carries over from one to the next. A new window has
 * no site, and SiteInit() switches it to the state in which the site's commands and the grid can
 * be used. Toolbar buttons and popup items take their enabled state from the matching menu items,
 * so the tests change the menu item and watch the other.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <map>

#include "support/testsite.h"
#include "tabwalk.h"
#include "ui/main/frmwebtool.h"
#include "ui/main/picturebutton.h"
#include "ui/qtservices/qtext.h"

namespace tessarin {
namespace {

using testing_support::TestSite;

// Searches all actions below the window by object name and returns null when none matches. The
// table in the next test also finds whole menus this way, such as mnuFile, through an action of
// that name.
QAction* Find(frmWebTool& window, const char* name) {
  for (QAction* action : window.findChildren<QAction*>()) {
    if (action->objectName() == name) return action;
  }
  return nullptr;
}

TEST(MainWindow, MenuItemsHaveTheirCaptionsAndShortcuts) {
  TestSite site;
  MemoryPasswordStore passwords;
  frmWebTool window(site.state, passwords);
  // An empty {} is a requirement too: that action must have no shortcut. The popup captions carry
  // their keys as text after a tab instead, because Qt treats a shortcut shared by two actions as
  // ambiguous and triggers neither.
  const struct {
    const char* name;
    const char* caption;
    QKeySequence shortcut;
  } items[] = {
      {"mnuFile", "&File", {}},
      {"mnuFileNew", "&New Site", {}},
      {"mnuFileOpen", "&Open Site", QKeySequence(Qt::CTRL | Qt::Key_O)},
      {"mnuFileSave", "&Save Site", QKeySequence(Qt::CTRL | Qt::Key_S)},
      {"mnuFileSaveAs", "Save Site &as", {}},
      {"mnuFileImport", "&Import Site File", {}},
      {"mnuFileNewPage", "New &Web Object", QKeySequence(Qt::CTRL | Qt::Key_N)},
      {"mnuFileNewInstance", "New Ins&tance of Object", {}},
      {"mnuFileRemovePage", "&Remove Web Object", QKeySequence(Qt::Key_Delete)},
      {"mnuFileExit", "E&xit", QKeySequence(Qt::CTRL | Qt::Key_Q)},
      {"mnuView", "&View", {}},
      {"mnuEdit", "&Object", {}},
      {"mnuObjectDetails", "&Properties", QKeySequence(Qt::ALT | Qt::Key_Return)},
      {"mnuEditPage", "&Edit", {}},
      {"mnuEditPreview", "Pre&view", {}},
      {"mnuEditCopy", "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C)},
      {"mnuEditPaste", "Pa&ste", QKeySequence(Qt::CTRL | Qt::Key_V)},
      {"mnuObjectChangeRef", "Change &Ref Name", {}},
      {"mnuOptions", "O&ptions", {}},
      {"mnuOptionsSite", "&Site", {}},
      {"mnuOptionsTypes", "&Types", {}},
      {"mnuOptionsTessarin", "T&essarin", {}},
      {"mnuTools", "&Tools", {}},
      {"mnuToolsFind", "&Find", QKeySequence(Qt::CTRL | Qt::Key_F)},
      {"mnuToolsSearchAndReplace", "Search and &Replace", {}},
      {"mnuToolsUpdated", "Mark &Updated", {}},
      {"mnuToolsGenerated", "Mark Generated", {}},
      {"mnuToolsGeneratePage", "&Generate Object", QKeySequence(Qt::Key_F5)},
      {"mnuToolsGenerateAll", "Generate &All Objects", QKeySequence(Qt::SHIFT | Qt::Key_F5)},
      {"mnuToolsInstallObject", "&Install Object", QKeySequence(Qt::Key_F6)},
      {"mnuToolsInstallAll", "Install Al&l", QKeySequence(Qt::SHIFT | Qt::Key_F6)},
      {"mnuToolsCheckLinks", "Check Lin&ks", {}},
      {"mnuHelp", "&Help", {}},
      {"mnuHelpAbout", "&About Tessarin", {}},
      {"mnuEditUndo", "&Undo", QKeySequence(Qt::CTRL | Qt::Key_Z)},
      {"mnuEditRedo", "&Redo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
      {"mnuPopupCopy", "Copy\tCtrl+C", {}},
      {"mnuPopupPaste", "Paste\tCtrl+V", {}},
      {"mnuPopupDelete", "Delete\tDel", {}},
      {"mnuPopupEdit", "Edit", {}},
      {"mnuPopupPreview", "Preview", {}},
      {"mnuPopupGenerate", "Generate\tF5", {}},
      {"mnuPopupInstall", "Install\tF6", {}},
      {"mnuPopupDetails", "Properties\tAlt+Return", {}},
  };
  for (const auto& item : items) {
    SCOPED_TRACE(item.name);
    QAction* action = Find(window, item.name);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), item.caption);
    EXPECT_EQ(action->shortcut(), item.shortcut);
  }
  // No two commands answer to the same keys.
  std::map<QString, QString> owners;
  for (QAction* action : window.findChildren<QAction*>()) {
    // Actions without a shortcut would all share the empty text as their key and be reported as
    // clashes.
    if (action->shortcut().isEmpty()) continue;
    // When the keys are already taken, emplace keeps the first entry and returns it, so the
    // failure text can name both actions.
    const auto [owner, fresh] = owners.emplace(action->shortcut().toString(), action->objectName());
    EXPECT_TRUE(fresh) << action->shortcut().toString().toStdString() << ": " << owner->second.toStdString()
                       << " and " << action->objectName().toStdString();
  }
  // Within one menu (the menu bar too), no two items share an accelerator letter.
  std::vector<QMenu*> menus{window.mnuPopup};
  // Collects the menus that hang from the bar. The popup has no entry there, so it was put into
  // the list beforehand.
  for (QAction* top : window.menuBar()->actions()) {
    if (top->menu() != nullptr) menus.push_back(top->menu());
  }
  std::vector<std::pair<std::string, QList<QAction*>>> lists{{"menu bar", window.menuBar()->actions()}};
  for (QMenu* menu : menus) lists.emplace_back(menu->objectName().toStdString(), menu->actions());
  for (const auto& [menuName, actions] : lists) {
    std::map<QChar, QString> letters;
    for (QAction* action : actions) {
      // Qt shows && as a plain ampersand, so those pairs are removed before looking for the mark.
      // In "Save Site &as" the letter is then a, in "E&xit" it is x.
      const QString text = QString(action->text()).replace("&&", "");
      const qsizetype amp = text.indexOf('&');
      // A caption without a mark, such as "Mark Generated", has no letter to compare, and neither
      // has one that ends in the mark.
      if (amp < 0 || amp + 1 >= text.size()) continue;
      // Accelerators ignore case, so letters are compared in lower case: "&Open Site" takes o, and
      // a caption marked &O or &o in the same menu would clash with it.
      const auto [owner, fresh] = letters.emplace(text[amp + 1].toLower(), action->text());
      EXPECT_TRUE(fresh) << menuName << ": " << owner->second.toStdString() << " and "
                         << action->text().toStdString();
    }
  }
  EXPECT_EQ(window.mnuPopup->title(), "PopUp");
  EXPECT_FALSE(window.mnuToolsRefreshObject->isVisible());
  EXPECT_FALSE(window.mnuToolsRefreshAll->isVisible());
  // The popup is not part of the menu bar.
  EXPECT_FALSE(window.menuBar()->actions().contains(window.mnuPopup->menuAction()));
}

TEST(MainWindow, StartsWithoutASiteThenSiteInitShowsTheSite) {
  TestSite site;
  MemoryPasswordStore passwords;
  frmWebTool window(site.state, passwords);
  // A widget reports itself as visible only when its window is shown too, so without this call the
  // checks on the logo and the grid would tell nothing.
  window.show();
  EXPECT_EQ(window.windowTitle(), "Tessarin");

  // Gathers what a user would see in the File menu. Hidden actions and separators are left out,
  // which brings it down to three entries while no site is open.
  QList<QString> shownFileItems;
  for (QAction* a : window.mnuFile->actions()) {
    if (a->isVisible() && !a->isSeparator()) shownFileItems << a->text();
  }
  EXPECT_EQ(shownFileItems, (QList<QString>{"&New Site", "&Open Site", "E&xit"}));
  EXPECT_FALSE(window.mnuOptionsSite->isVisible());
  EXPECT_TRUE(window.mnuOptionsTessarin->isVisible());
  EXPECT_FALSE(window.mnuEdit->menuAction()->isEnabled());
  EXPECT_FALSE(window.mnuTools->menuAction()->isEnabled());
  EXPECT_FALSE(window.mnuView->menuAction()->isVisible());
  EXPECT_FALSE(window.mnuView->isEnabled());
  EXPECT_FALSE(window.ToolBar->isEnabled());
  EXPECT_TRUE(window.imgLogo->isVisible());
  EXPECT_FALSE(window.imgLogo->pixmap().isNull());
  EXPECT_FALSE(window.grdSite->isVisible());

  // From here the logo gives way to the grid, and the menu items that need a site appear.
  window.SiteInit();
  for (QAction* a :
       {window.mnuFileSave, window.mnuFileSaveAs, window.mnuFileImport, window.mnuFileNewPage,
        window.mnuFileRemovePage, window.mnuFileSep2, window.mnuOptionsSite, window.mnuFileNewInstance}) {
    EXPECT_TRUE(a->isVisible()) << a->objectName().toStdString();
  }
  // The item is now shown but cannot be used, so being visible and being enabled are checked
  // apart.
  EXPECT_FALSE(window.mnuFileNewInstance->isEnabled());
  EXPECT_TRUE(window.mnuEdit->menuAction()->isEnabled());
  EXPECT_TRUE(window.mnuTools->menuAction()->isEnabled());
  // SiteInit() enables the View menu yet leaves its entry on the bar hidden, so the two checks on
  // it differ.
  EXPECT_FALSE(window.mnuView->menuAction()->isVisible());
  EXPECT_TRUE(window.mnuView->isEnabled());
  EXPECT_TRUE(window.ToolBar->isEnabled());
  EXPECT_FALSE(window.imgLogo->isVisible());
  EXPECT_TRUE(window.grdSite->isVisible());
  EXPECT_TRUE(window.grdSite->isEnabled());
}

TEST(MainWindow, NewInstanceStaysDisabledAndThePopupFollowsTheMenu) {
  TestSite site;
  MemoryPasswordStore passwords;
  frmWebTool window(site.state, passwords);
  window.SiteInit();
  EXPECT_FALSE(window.mnuFileNewInstance->isEnabled());
  for (QAction* a :
       {window.mnuEditPage, window.mnuEditPreview, window.mnuToolsFind, window.mnuToolsSearchAndReplace,
        window.mnuPopupEdit, window.mnuPopupPreview, window.mnuOptionsTypes, window.mnuFileNewPage,
        window.mnuObjectDetails, window.mnuPopupDetails, window.mnuFileRemovePage, window.mnuEditCopy,
        window.mnuEditPaste, window.mnuObjectChangeRef}) {
    EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
  }
  EXPECT_TRUE(window.mnuPopupDelete->isEnabled());
  // Disabling the menu item alone must disable its popup partner at once; the test never sets the
  // popup item itself.
  window.mnuFileRemovePage->setEnabled(false);
  EXPECT_FALSE(window.mnuPopupDelete->isEnabled());
  EXPECT_TRUE(window.mnuPopupGenerate->isEnabled());
  window.mnuToolsGeneratePage->setEnabled(false);
  EXPECT_FALSE(window.mnuPopupGenerate->isEnabled());

  // The spies watch the menu items, not the popup items. A count of 1 shows that the popup hands
  // its command to the menu item, so whatever is connected there runs for both, and runs once.
  QSignalSpy generate(window.mnuToolsGeneratePage, &QAction::triggered);
  QSignalSpy install(window.mnuToolsInstallObject, &QAction::triggered);
  // Generate was disabled just above, and a disabled action does not respond to trigger(), so it
  // must be enabled again first.
  window.mnuToolsGeneratePage->setEnabled(true);
  window.mnuPopupGenerate->trigger();
  window.mnuPopupInstall->trigger();
  EXPECT_EQ(generate.count(), 1);
  EXPECT_EQ(install.count(), 1);
}

TEST(MainWindow, EveryToolbarButtonFollowsItsMenuItemsEnabledState) {
  TestSite site;
  MemoryPasswordStore passwords;
  frmWebTool window(site.state, passwords);
  window.SiteInit();
  const std::pair<PictureButton*, QAction*> buttons[] = {
      {window.imgTbNew, window.mnuFileNewPage},       {window.imgTbCut, window.mnuFileRemovePage},
      {window.imgTbCopy, window.mnuEditCopy},         {window.imgTbPaste, window.mnuEditPaste},
      {window.imgTbGen, window.mnuToolsGeneratePage}, {window.imgTbInstall, window.mnuToolsInstallObject},
  };
  for (const auto& [button, item] : buttons) {
    SCOPED_TRACE(button->objectName().toStdString());
    EXPECT_EQ(button->isEnabled(), item->isEnabled());
    // Switches the item to the opposite state and back, so the button is seen to follow in both
    // directions, whichever state SiteInit() left it in. Restoring the state also keeps the later
    // checks valid.
    const bool was = item->isEnabled();
    item->setEnabled(!was);
    EXPECT_EQ(button->isEnabled(), !was);
    item->setEnabled(was);
    EXPECT_EQ(button->isEnabled(), was);
  }
  // The loop compares button and item with each other and would pass if both were disabled. These
  // lines fix the actual state of two of them.
  EXPECT_TRUE(window.imgTbNew->isEnabled());
  EXPECT_TRUE(window.imgTbCut->isEnabled());
}

TEST(MainWindow, ToolbarButtonsShowTheirDownPictureAndRunTheirCommandOnRelease) {
  TestSite site;
  MemoryPasswordStore passwords;
  frmWebTool window(site.state, passwords);
  window.SiteInit();
  window.show();
  QSignalSpy generate(window.mnuToolsGeneratePage, &QAction::triggered);
  PictureButton* button = window.imgTbGen;
  const QPointF inside(3, 3);
  // The last button argument lists the buttons held once the event has happened: the left one for
  // the press, none for the release below.
  QMouseEvent press(QEvent::MouseButtonPress, inside, button->mapToGlobal(inside), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  // sendEvent() delivers the event before it returns, so the button's state can be read on the
  // next line without running the event loop.
  QCoreApplication::sendEvent(button, &press);
  EXPECT_TRUE(button->IsDown());
  // Pressing changes the picture but must not yet run the command; that waits for the release
  // inside the button.
  EXPECT_EQ(generate.count(), 0);
  QMouseEvent release(QEvent::MouseButtonRelease, inside, button->mapToGlobal(inside), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(button, &release);
  EXPECT_FALSE(button->IsDown());
  EXPECT_EQ(generate.count(), 1);
}

TEST(MainWindow, ResizingFollowsTheWindowAndTheCountStaysBelowTheGrid) {
  TestSite site;
  MemoryPasswordStore passwords;
  frmWebTool window(site.state, passwords);
  window.SiteInit();
  window.show();
  window.resize(900, 600);
  // The resize and the layout that follows from it may still be waiting as events, so they are
  // handled before any geometry is read.
  QApplication::processEvents();
  EXPECT_EQ(window.ToolBar->width(), 900 - Twips(150));
  // The grid starts Twips(480) below the top of its parent and is Twips(1500) shorter than the
  // window's 600 pixels. The difference, Twips(1500) - Twips(480), stays free beneath it for the
  // line with the count.
  EXPECT_EQ(window.grdSite->geometry(), QRect(0, Twips(480), 900 - Twips(150), 600 - Twips(1500)));
  // The margins do not shrink with the window, so they take their largest share at 400 by 200; the
  // other sizes check that the labels move along as the window grows.
  for (const QSize size : {QSize(900, 600), QSize(1280, 800), QSize(400, 200), QSize(2000, 1400)}) {
    window.resize(size);
    QApplication::processEvents();
    // Widgets give their position relative to their parent, so grid and labels are converted to
    // window coordinates before they are compared.
    const QRect grid(window.grdSite->mapTo(&window, QPoint(0, 0)), window.grdSite->size());
    for (QLabel* label : {window.lblNoOfObjects, window.Label2, window.lblSummary}) {
      const QRect place(label->mapTo(&window, QPoint(0, 0)), label->size());
      // QRect::bottom() is the last row inside the rectangle, not the first one below it: with top
      // 0 and height 10 it is 9.
      EXPECT_GE(place.top(), grid.bottom()) << label->objectName().toStdString() << " at " << size.width();
      EXPECT_LE(place.bottom(), window.height());
    }
    // The right end of the caption's contents must stay clear of the window's edge. At a width of
    // 900 it has to lie left of x = 896.
    const int captionEnd = window.Label2->mapTo(&window, window.Label2->contentsRect().topRight()).x();
    EXPECT_LT(captionEnd, window.width() - 4) << "at " << size.width();
  }
}

TEST(MainWindow, WithoutASiteTheCountReadsZeroObjects) {
  TestSite site;
  MemoryPasswordStore passwords;
  frmWebTool window(site.state, passwords);
  window.show();
  // The number and the word are two separate labels, joined here with a space to read as the user
  // sees them. SiteInit() is not called, so the zero is what a window without a site shows.
  EXPECT_EQ(window.lblNoOfObjects->text() + " " + window.Label2->text(), "0 Objects");
  EXPECT_TRUE(window.lblNoOfObjects->isVisible());
}

TEST(MainWindow, AboutBoxShowsTheLogoAndIsOpenedOnce) {
  TestSite site;
  MemoryPasswordStore passwords;
  frmWebTool window(site.state, passwords);
  window.mnuHelpAbout->trigger();
  frmHelpAbout* about = window.AboutBox();
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->windowTitle(), "Tessarin");
  EXPECT_TRUE(about->isVisible());
  auto* logo = about->findChild<QLabel*>("Image1");
  ASSERT_NE(logo, nullptr);
  EXPECT_FALSE(logo->pixmap().isNull());
  // Choosing the item again while the box is open must reuse it, so the window still has exactly
  // one.
  window.mnuHelpAbout->trigger();
  EXPECT_EQ(window.findChildren<frmHelpAbout*>().size(), 1);
}

TEST(MainWindow, TheAboutBoxHasOneStopForTabAndClosesByEscOrEnter) {
  TestSite site;
  MemoryPasswordStore passwords;
  frmWebTool window(site.state, passwords);
  // Both keys are tried on a box of their own, since either one closes it.
  for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
    SCOPED_TRACE(key);
    window.mnuHelpAbout->trigger();
    frmHelpAbout* about = window.AboutBox();
    ASSERT_NE(about, nullptr);
    auto* ok = about->findChild<QPushButton*>("Command1");
    ASSERT_NE(ok, nullptr);
    // TabOrder() stops when the focus comes back to its starting control. A single name therefore
    // means that Tab from the button leads straight back to it.
    EXPECT_EQ(testing_support::TabOrder(about, ok), (std::vector<std::string>{"Command1"}));
    ASSERT_TRUE(testing_support::PressIn(about, ok, key));
    EXPECT_FALSE(about->isVisible());
    // Destroys the closed box now, so that the next pass gets a new one from the menu item and
    // `about` never refers to the old one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

}  // namespace
}  // namespace tessarin
