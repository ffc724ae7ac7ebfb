// check: the problems of a site, without changing anything.

#include <algorithm>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "cli/command.h"
#include "generate/generationplan.h"
#include "model/siteops.h"
#include "model/treewalk.h"
#include "model/unrootedloops.h"
#include "platform/paths.h"

namespace tessarin::cli {
namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Goes through the objects and prints each problem as soon as it is found; the count kept by
// Report decides the result. It holds references into the Run and must not outlive it.
class Checker {
 public:
  explicit Checker(Run& run) : run_(run), objects_(run.state.SiteObjects) {}

  // Objects are numbered from 1. The loop check and the last pass can both speak of the same
  // objects: the one names the loop, the other says that no root leads to it.
  int Check() {
    for (int i = 1; i <= objects_.NoOfObjects(); ++i) CheckObject(objects_.Item(i));
    CheckDuplicates();
    CheckLoops();
    for (const int k : UnrootedLoopObjects(run_.state)) {
      Report(Quoted(objects_.Item(k).RefName) + ": in a loop that no root reaches; shown as a root");
    }
    return problems_ > 0 ? 1 : 0;
  }

 private:
  // Every problem has to go through here, or it would be printed without affecting the exit
  // status.
  void Report(const std::string& line) {
    ++problems_;
    std::fprintf(run_.out, "%s\n", line.c_str());
  }

  // Runs twice for each object, once per direction. A one-sided link is reported from the side
  // that has it: if A lists B as a child and B does not list A as a parent, A's pass prints the
  // line and B's pass has nothing to compare.
  void CheckLinks(const WebObj& obj, const std::vector<std::string>& links, bool children) {
    const char* kind = children ? "child" : "parent";
    const char* other = children ? "parent" : "child";
    for (const std::string& ref : links) {
      // 0 means not found, which is why the loop goes on before Item is asked for it.
      const int at = FindObjIndex(run_.state, ref);
      if (at == 0) {
        Report(Quoted(obj.RefName) + ": " + kind + " " + Quoted(ref) + " names no object");
        continue;
      }
      const WebObj& linked = objects_.Item(at);
      const std::vector<std::string>& back = children ? linked.Parents() : linked.Children();
      if (std::find(back.begin(), back.end(), obj.RefName) == back.end()) {
        Report(Quoted(obj.RefName) + ": lists " + Quoted(ref) + " as a " + kind + ", but " + Quoted(ref) +
               " does not list it as a " + other);
      }
    }
  }

  void CheckObject(const WebObj& obj) {
    CheckLinks(obj, obj.Children(), true);
    CheckLinks(obj, obj.Parents(), false);
    // An object without a type (a pasted reference) is not one of an unknown type.
    if (!obj.ObjType.empty() && !GetType(run_.state.TypeTable, obj.ObjType).IsStored()) {
      Report(Quoted(obj.RefName) + ": unknown type " + Quoted(obj.ObjType));
    }
    if (!obj.Filename.empty()) {
      const std::string path = JoinNativePath(run_.state.SiteOptions.SrcDir, obj.Filename);
      // With an error code, exists returns false instead of throwing, so a path that cannot be
      // examined is reported as missing and the check carries on.
      std::error_code error;
      if (!std::filesystem::exists(path, error))
        Report(Quoted(obj.RefName) + ": missing source file " + path);
    }
  }

  // emplace keeps the first object of a name, and later ones are compared with that: the same name
  // at 2, 5 and 7 gives the lines "2 and 5" and "2 and 7".
  void CheckDuplicates() {
    std::unordered_map<std::string, int> first;
    for (int i = 1; i <= objects_.NoOfObjects(); ++i) {
      const auto [at, added] = first.emplace(objects_.Item(i).RefName, i);
      if (!added) {
        Report("duplicate reference name " + Quoted(objects_.Item(i).RefName) + ": objects " +
               std::to_string(at->second) + " and " + std::to_string(i));
      }
    }
  }

  // Depth first along the child links; a link back to an object on the current path closes
  // a loop, which is reported once, from the object it returns to.
  void CheckLoops() {
    // Shared by the walks from all objects, so parts already done are not walked again and their
    // loops not repeated. Each object gets its turn as a start because a loop that no root reaches
    // would otherwise be missed. Addresses rather than names are stored, which keeps objects with
    // the same name apart.
    std::unordered_set<const WebObj*> done;
    for (int root = 1; root <= objects_.NoOfObjects(); ++root) {
      WalkTree(
          std::as_const(run_.state), objects_.Item(root), TreeLinks::Children,
          [&done](const WebObj& obj, int) {
            return IsValidObj(obj) && done.count(&obj) == 0 ? TreeStep::Descend : TreeStep::Skip;
          },
          [&done](const WebObj& obj, int) { done.insert(&obj); },
          [this](const std::vector<const WebObj*>& path, const WebObj& closing) {
            ReportLoop(path, closing);
            return false;
          });
    }
  }

  // The path begins where the walk began, so the steps before the closing object only lead to the
  // loop and are left out: the path HOME, A, B closing at A prints loop: "A" > "B" > "A".
  void ReportLoop(const std::vector<const WebObj*>& path, const WebObj& closing) {
    std::string line = "loop:";
    bool inLoop = false;
    for (const WebObj* step : path) {
      inLoop = inLoop || step == &closing;
      if (inLoop) line += " " + Quoted(step->RefName) + " >";
    }
    Report(line + " " + Quoted(closing.RefName));
  }

  Run& run_;
  const ObjectList& objects_;
  int problems_ = 0;
};

// The due lines are printed directly instead of through Report, after the result is settled.
// WriteBack is not called.
int RunCheck(Run& run) {
  const int result = Checker(run).Check();
  // What is due is no problem: it does not change the exit status.
  if (run.options.Flag("--due")) {
    for (const DueObject& due : DueObjects(run.state))
      std::fprintf(run.out, "%s: due: %s\n", Quoted(due.ref).c_str(), due.reason.c_str());
  }
  return result;
}

}  // namespace

// A const object at namespace scope is local to its file by default; extern gives it a name that
// other files can refer to. The two zeros allow no arguments beyond the site file.
extern const Command kCheck{
    "check",
    "",
    "problems without changing anything: links that name no object, parent/child links\n"
    "not matched on the other side, loops (and the objects of loops that no root reaches),\n"
    "duplicate reference names, unknown types, missing source files; one line each; exit 1 if any",
    0,
    0,
    {{"--due",
      "also list each object that Generate All or Install All would act on, and why\n"
      "(\"REF\": due: REASON); these do not count as problems"}},
    RunCheck,
};

}  // namespace tessarin::cli
