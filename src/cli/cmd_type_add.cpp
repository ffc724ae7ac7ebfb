// type-add: add a file type.

#include "cli/typewords.h"

namespace tessarin::cli {
namespace {

int RunTypeAdd(Run& run) {
  TypeFields fields;
  fields.Name = run.args.front();
  // The types editor starts with this icon.
  fields.IconFile = "Default.bmp";
  // The words are laid over the presets, so icon=X replaces Default.bmp. A bad word returns here,
  // before the type table is touched.
  if (!ApplyFieldWords(run, {run.args.begin() + 1, run.args.end()}, fields)) return kExitUsage;
  // The table is changed in memory first; the types file is saved only when AddType was not
  // refused, and the result of saving becomes the status.
  if (Refused(run, AddType(run.state.TypeTable, fields))) return 1;
  return SaveChangedTypes(run);
}

}  // namespace

extern const Command kTypeAdd{
    "type-add",
    "NAME [ext=EXT] [editor=PROGRAM] [previewer=PROGRAM] [generator=PROGRAM] [genext=EXT] [icon=BMP]",
    "add a file type without attributes and save the types file; the icon is the name of a\n"
    "picture in the program's directory (Default.bmp when none is given)",
    1,
    -1,
    {{"--binary", "the type's files are binary"},
     {"--include", "the type's files are include fragments"},
     {"--install", "the type's files are installed"}},
    RunTypeAdd,
};

}  // namespace tessarin::cli
