// resave: read the site file and write it back in the current layout.

#include "cli/command.h"

namespace tessarin::cli {
namespace {

int RunResave(Run& run) {
  run.WriteBack();
  return 0;
}

}  // namespace

extern const Command kResave{
    "resave",  "", "read the site file and write it back in the current layout (upgrades version 1.0 files)",
    0,         0,  {},
    RunResave,
};

}  // namespace tessarin::cli
