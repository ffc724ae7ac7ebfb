// types: list the file types.

#include "cli/command.h"

namespace tessarin::cli {
namespace {

const char* YesNo(bool flag) { return flag ? "yes" : "no"; }

int RunTypes(Run& run) {
  const TypeList& table = run.state.TypeTable;
  // Types are numbered from 1 up to and including NoOfTypes(), and so are the attributes below.
  for (int i = 1; i <= table.NoOfTypes(); ++i) {
    const TypeObj& type = table.Item(i);
    // The help text promises this column order, so a change here needs one there. Ten columns are
    // fixed, and attributes begin at the eleventh.
    std::string line = type.Name + "\t" + type.Extension + "\t" + type.Editor + "\t" + type.Previewer + "\t" +
                       type.GenerateExt + "\t" + type.Generator + "\t" + YesNo(type.fBinary) + "\t" +
                       YesNo(type.fInclude) + "\t" + YesNo(type.fInstall) + "\t" + type.IconFile;
    // Each attribute brings its own leading tab, so a type without attributes ends at its icon
    // with no trailing tab.
    for (int a = 1; a <= type.NoOfAttribs(); ++a)
      line += "\t" + type.GetAttrib(a) + "=" + type.GetAttribValue(a);
    std::fprintf(run.out, "%s\n", line.c_str());
  }
  return 0;
}

}  // namespace

extern const Command kTypes{
    "types",
    "",
    "the file types in table order, one per line, tab-separated: Name, Extension, Editor,\n"
    "Previewer, GenerateExt, Generator, Binary, Include, Install (yes or no), IconFile, then\n"
    "the default attributes as NAME=VALUE",
    0,
    0,
    {},
    RunTypes,
};

}  // namespace tessarin::cli
