// type-attribs: replace the default attributes of a file type.

#include "cli/typewords.h"

namespace tessarin::cli {
namespace {

int RunTypeAttribs(Run& run) {
  const std::string& name = run.args.front();
  std::string expr = GetType(run.state.TypeTable, name)->AttribExpr;
  // The rows start empty, not from the type's present attributes, so those not named again are
  // lost; only the expression starts from its old value.
  std::vector<AttribRow> rows;
  for (auto word = run.args.begin() + 1; word != run.args.end(); ++word) {
    // The first equals sign splits the word: A=b=c gives the name A and the value b=c, while =c
    // has no name and is refused.
    const std::size_t equals = word->find('=');
    if (equals == std::string::npos || equals == 0) {
      run.state.ui.MessageBox("Unknown word " + *word + ": give expr=EXPR or ATTRIBUTE=VALUE",
                              MsgStyle::Exclamation);
      return kExitUsage;
    }
    const std::string key = word->substr(0, equals);
    // The key expr is taken for the expression, so an attribute of that name cannot be set here.
    if (key == "expr") {
      expr = word->substr(equals + 1);
    } else {
      rows.push_back({key, word->substr(equals + 1)});
    }
  }
  if (Refused(run, SetTypeAttribs(run.state.TypeTable, name, expr, rows))) return 1;
  return SaveChangedTypes(run);
}

}  // namespace

extern const Command kTypeAttribs{
    "type-attribs",
    "NAME [expr=EXPR] [ATTRIBUTE=VALUE]...",
    "replace the default attributes of a file type by the pairs given, in order (a name given\n"
    "twice keeps its later value), and its expression by EXPR when given; save the types file",
    1,
    -1,
    {},
    RunTypeAttribs,
};

}  // namespace tessarin::cli
