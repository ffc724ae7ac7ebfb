// import: append another site file's objects to the site, as the window's Import Site File does.

#include <utility>
#include <vector>

#include "cli/command.h"
#include "model/siteops.h"
#include "store/siteimport.h"

namespace tessarin::cli {
namespace {

// The first free name of COPY_OF_REF, COPY_OF_REF_2, COPY_OF_REF_3, ...
std::string FreeName(AppState& state, const std::string& ref) {
  const std::string base = "COPY_OF_" + ref;
  std::string name = base;
  for (int n = 2; IsValidObj(*GetObj(state, name)); ++n) name = base + "_" + std::to_string(n);
  return name;
}

int RunImport(Run& run) {
  const std::string& other = run.args.front();
  const bool rename = run.options.Flag("--rename");
  std::vector<std::pair<std::string, std::string>> renamed;
  std::string clash;
  const SiteReport report = ImportFile(run.state, other, [&](AppState& state, const std::string& ref) {
    if (!rename) {
      clash = ref;
      return std::string();
    }
    renamed.emplace_back(ref, FreeName(state, ref));
    return renamed.back().second;
  });
  if (!clash.empty()) {
    // Nothing is written: the site file keeps the site as it was.
    run.state.ui.MessageBox("The site has an object named " + clash + " already, so " + other +
                                " is not imported (--rename gives such objects new names)",
                            MsgStyle::Exclamation);
    return 1;
  }
  ShowMessages(run.state.ui, report.messages);
  if (report.outcome == OpenOutcome::Refused || report.outcome == OpenOutcome::Unreadable) return 1;
  for (const auto& [from, to] : renamed) std::fprintf(run.out, "%s\t%s\n", from.c_str(), to.c_str());
  run.WriteBack();
  return 0;
}

}  // namespace

extern const Command kImport{
    "import",
    "OTHERSITE",
    "append the objects of another site file to the site, as Import Site File does, and\n"
    "save the site; an object whose name the site has already is refused, or with --rename\n"
    "named COPY_OF_NAME (printed as NAME<TAB>NEWNAME)",
    1,
    1,
    {{"--rename", "give an imported object whose name is taken a free COPY_OF_ name"}},
    RunImport,
};

}  // namespace tessarin::cli
