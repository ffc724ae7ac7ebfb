// resave: read the site file and write it back in the current layout.

#include "cli/command.h"

namespace tessarin::cli {
namespace {

int RunResave(Run& run) {
  run.WriteBack();
  return 0;
}

const CommandRegistration kResave({
    "resave",
    "",
    "read the site file and write it back in the current layout (upgrades version 1.0 files)",
    0,
    0,
    {},
    RunResave,
});

}  // namespace
}  // namespace tessarin::cli
