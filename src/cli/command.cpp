/*
 * Keeps a list of commands sorted by name, which CommandRegistration fills and Commands hands out,
 * and writes the site back at the end of a command. WriteBack goes by the options and by how the
 * site was opened.
 */
#include "cli/command.h"

#include <algorithm>

namespace tessarin::cli {
namespace {

std::vector<Command>& Registry() {
  static std::vector<Command> commands;
  return commands;
}

}  // namespace

CommandRegistration::CommandRegistration(Command command) {
  std::vector<Command>& commands = Registry();
  const auto at = std::lower_bound(commands.begin(), commands.end(), command.name,
                                   [](const Command& c, const std::string& name) { return c.name < name; });
  commands.insert(at, std::move(command));
}

const std::vector<Command>& Commands() { return Registry(); }

void Run::WriteBack() {
  // Tested first, so with --no-save a partly read site brings no warning.
  if (options.noSave) return;
  if (opened == OpenOutcome::PartlyLoaded) {
    state.ui.MessageBox("The site was only partly read, so it is not written back to " + siteFile +
                            ": the objects that could not be read would be lost.",
                        MsgStyle::Exclamation);
    return;
  }
  CloseFile(state, siteFile, passwords);
}

}  // namespace tessarin::cli
