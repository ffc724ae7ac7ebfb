// generate: make the generated files of the objects that are due.

#include <cstdio>

#include "cli/command.h"
#include "cli/knownrefs.h"
#include "generate/commands.h"
#include "generate/generationplan.h"

namespace tessarin::cli {
namespace {

// All names are checked before anything is made, so one unknown name stops the whole run instead
// of leaving half the list generated.
int RunGenerate(Run& run) {
  AppState& state = run.state;
  if (!AllRefsKnown(state, run.args, "Nothing was generated.")) return 1;
  if (run.options.Flag("--dry-run")) {
    // Chooses between all objects and the named ones just as the real run below does; keep the two
    // in step. Returning here skips WriteBack, so the site file stays as it is.
    const GenerationPlan plan =
        run.args.empty() ? MakeGenerateAllPlan(state) : MakeGenerateObjectPlan(state, run.args);
    for (const DueObject& due : plan.Due())
      std::fprintf(run.out, "%s\t%s\n", due.ref.c_str(), due.reason.c_str());
    return 0;
  }
  if (run.args.empty()) {
    GenerateAllCmd(state);
  } else {
    GenerateObjectCmd(state, run.args);
  }
  run.WriteBack();
  return 0;
}

}  // namespace

// -1 allows any number of names.
extern const Command kGenerate{
    "generate",
    "[REF...]",
    "generate the named objects in the order given (each after its children when the options\n"
    "say so), or without names every object of the site; only objects that are due are made",
    0,
    -1,
    {{"--dry-run",
      "print the reference name of every object that would be generated, a tab and why it is due;\n"
      "change nothing"}},
    RunGenerate,
};

}  // namespace tessarin::cli
