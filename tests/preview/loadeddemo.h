#pragma once

#include <stdexcept>
#include <string>

#include "model/appstate.h"
#include "platform/clock.h"
#include "services/scriptedservices.h"
#include "store/optionsfile.h"
#include "store/passwordstore.h"
#include "store/sitefile.h"
#include "store/startup.h"
#include "store/typesfile.h"
#include "support/democopy.h"
#include "support/tempdir.h"

namespace tessarin::testing_support {

// A working copy of the demo site opened in a program state of its own, as the window or
// the batch command opens it, with the clock fixed.
struct LoadedDemo {
  TempDir dir;
  DemoCopy demo = CopyDemo(dir);
  ScriptedServices ui;
  FixedClock clock{MakeDateTime(2026, 12, 13, 12, 0, 0)};
  AppState state{ui, clock};
  MemoryPasswordStore passwords;

  LoadedDemo() {
    InitProgramState(state, demo.appDir);
    state.OptionsFile = demo.appDir + "/tessarin.ini";
    LoadOptions(state);
    LoadTypes(state);
    SiteInit(state);
    if (OpenFile(state, demo.siteFile, passwords).outcome != OpenOutcome::Loaded)
      throw std::runtime_error("the demo site did not open");
  }
};

}  // namespace tessarin::testing_support
