#pragma once

#include <string>
#include <vector>

#include "model/objectlist.h"
#include "model/pageuses.h"
#include "model/sitesettings.h"
#include "model/typetable.h"
#include "model/undostack.h"
#include "platform/clock.h"
#include "services/uiservices.h"

namespace tessarin {

// The program's own settings, kept in the options file.
struct ProgramSettings {
  std::string TypesFile;
  std::string FtpProgram;
  bool fAutoGenerate = true;
  bool fGenerateChildren = true;
  bool fChildrenAsTokens = false;
};

// Everything the program shares: one open site, the file types, the program options and
// the flags of the running command. Built once by the program (or once per test) and
// handed by reference to whoever needs it.
class AppState {
 public:
  AppState(UiServices& services, const Clock& time) : ui(services), clock(time) {}
  AppState(const AppState&) = delete;
  AppState& operator=(const AppState&) = delete;

  UiServices& ui;
  const Clock& clock;
  DateTime Now() const { return clock.Now(); }

  ObjectList SiteObjects;
  SiteSettings SiteOptions;
  TypeList TypeTable;
  // What each page used when last generated; saved beside the site file.
  PageUses Uses;
  ProgramSettings ProgramOptions;

  // The program's own files: the default types file, the type icons and the options file.
  // The executables' directory in a build tree, their ../share/tessarin when installed.
  std::string AppPath;      // no trailing separator
  std::string BinPath;      // the executables' directory, no trailing separator
  std::string OptionsFile;  // AppPath + "/tessarin.ini"

  // The changes of the site model that Undo and Redo can take back and make again.
  UndoStack Undo;
  bool fSiteChanged = false;
  bool fCancel = false;
  std::string DragSourceRef;
  std::string DropTargetRef;
};

}  // namespace tessarin
