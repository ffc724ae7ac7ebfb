// check: the problems of a site, without changing anything.

#include <algorithm>
#include <filesystem>
#include <unordered_map>
#include <vector>

#include "cli/command.h"
#include "model/siteops.h"
#include "platform/paths.h"

namespace tessarin::cli {
namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

class Checker {
 public:
  explicit Checker(Run& run) : run_(run), objects_(run.state.SiteObjects) {}

  int Check() {
    for (int i = 1; i <= objects_.NoOfObjects(); ++i) CheckObject(objects_.Item(i));
    CheckDuplicates();
    CheckLoops();
    return problems_ > 0 ? 1 : 0;
  }

 private:
  void Report(const std::string& line) {
    ++problems_;
    std::fprintf(run_.out, "%s\n", line.c_str());
  }

  void CheckLinks(const WebObj& obj, const std::vector<std::string>& links, bool children) {
    const char* kind = children ? "child" : "parent";
    const char* other = children ? "parent" : "child";
    for (const std::string& ref : links) {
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
    if (!GetType(run_.state.TypeTable, obj.ObjType).IsStored()) {
      Report(Quoted(obj.RefName) + ": unknown type " + Quoted(obj.ObjType));
    }
    if (!obj.Filename.empty()) {
      const std::string path = JoinNativePath(run_.state.SiteOptions.SrcDir, obj.Filename);
      std::error_code error;
      if (!std::filesystem::exists(path, error))
        Report(Quoted(obj.RefName) + ": missing source file " + path);
    }
  }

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
    enum class Mark { New, OnPath, Done };
    std::vector<Mark> marks(static_cast<std::size_t>(objects_.NoOfObjects()) + 1, Mark::New);
    struct Step {
      int index;
      std::size_t nextChild;
    };
    for (int root = 1; root <= objects_.NoOfObjects(); ++root) {
      if (marks[static_cast<std::size_t>(root)] != Mark::New) continue;
      std::vector<Step> path{{root, 0}};
      marks[static_cast<std::size_t>(root)] = Mark::OnPath;
      while (!path.empty()) {
        Step& top = path.back();
        const std::vector<std::string>& children = objects_.Item(top.index).Children();
        if (top.nextChild >= children.size()) {
          marks[static_cast<std::size_t>(top.index)] = Mark::Done;
          path.pop_back();
          continue;
        }
        const int child = FindObjIndex(run_.state, children[top.nextChild++]);
        if (child == 0) continue;
        const Mark mark = marks[static_cast<std::size_t>(child)];
        if (mark == Mark::OnPath) {
          ReportLoop(path, child);
        } else if (mark == Mark::New) {
          marks[static_cast<std::size_t>(child)] = Mark::OnPath;
          path.push_back({child, 0});
        }
      }
    }
  }

  template <class Path>
  void ReportLoop(const Path& path, int closing) {
    std::string line = "loop:";
    bool inLoop = false;
    for (const auto& step : path) {
      inLoop = inLoop || step.index == closing;
      if (inLoop) line += " " + Quoted(objects_.Item(step.index).RefName) + " >";
    }
    Report(line + " " + Quoted(objects_.Item(closing).RefName));
  }

  Run& run_;
  const ObjectList& objects_;
  int problems_ = 0;
};

int RunCheck(Run& run) { return Checker(run).Check(); }

}  // namespace

extern const Command kCheck{
    "check",
    "",
    "problems without changing anything: links that name no object, parent/child links\n"
    "not matched on the other side, loops, duplicate reference names, unknown types,\n"
    "missing source files; one line each; exit 1 if any",
    0,
    0,
    {},
    RunCheck,
};

}  // namespace tessarin::cli
