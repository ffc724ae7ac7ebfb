// type-update: change the given fields of a file type.

#include "cli/typewords.h"

namespace tessarin::cli {
namespace {

int RunTypeUpdate(Run& run) {
  const auto type = GetType(run.state.TypeTable, run.args.front());
  // Starting from the type's present fields is what lets a field without a word or flag keep its
  // value.
  TypeFields fields = FieldsOf(*type);
  fields.Name = run.args.front();
  // The words change only this copy, so a usage error leaves the table as it was.
  if (!ApplyFieldWords(run, {run.args.begin() + 1, run.args.end()}, fields)) return kExitUsage;
  if (Refused(run, UpdateType(run.state.TypeTable, fields))) return 1;
  return SaveChangedTypes(run);
}

}  // namespace

// Each yes/no field has a pair of flags, because leaving both out means keep the value; type-add
// gets by with the setting flag alone.
extern const Command kTypeUpdate{
    "type-update",
    "NAME [ext=EXT] [editor=PROGRAM] [previewer=PROGRAM] [generator=PROGRAM] [genext=EXT] [icon=BMP]",
    "change the given fields of a file type and save the types file; the others, the\n"
    "attributes and the expression stay",
    1,
    -1,
    {{"--binary", "the type's files are binary"},
     {"--no-binary", "the type's files are text"},
     {"--include", "the type's files are include fragments"},
     {"--no-include", "the type's files are not include fragments"},
     {"--install", "the type's files are installed"},
     {"--no-install", "the type's files are not installed"}},
    RunTypeUpdate,
};

}  // namespace tessarin::cli
