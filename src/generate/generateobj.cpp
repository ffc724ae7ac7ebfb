/*
 * Decides what a due object needs and does it: a page made from its source, a run of an outside
 * generator program, or nothing but a new time stamp. ClassifyDue makes that choice from the
 * object's type, GenerateDue acts on it, and CarryOut is the entry for one step of a plan.
 * GenerateObj plans a single object and carries out its steps at once.
 */
#include "generate/generateobj.h"

#include <sys/stat.h>

#include "generate/generationplan.h"
#include "generate/page.h"
#include "model/appstate.h"
#include "model/generatedname.h"
#include "model/typetable.h"
#include "platform/paths.h"
#include "platform/process.h"

namespace tessarin {
namespace {

// A path that cannot be examined counts as no file.
bool IsFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

}  // namespace

std::string GeneratedPath(const std::string& sourcePath, const TypeObj& type) {
  return GeneratedName(sourcePath, type);
}

bool NamesOneFile(const std::string& a, const std::string& b) {
  struct stat sa {};
  // A path that cannot be examined gives false, so a generated file that does not exist yet never
  // matches its source.
  return stat(a.c_str(), &sa) == 0 && NamesOneFile(sa, b);
}

bool NamesOneFile(const struct stat& a, const std::string& b) {
  struct stat sb {};
  // Inode numbers are unique only within one file system, so the device must match too.
  return stat(b.c_str(), &sb) == 0 && a.st_dev == sb.st_dev && a.st_ino == sb.st_ino;
}

DueWork ClassifyDue(const AppState& state, const WebObj& obj) {
  DueWork work;
  const auto type = GetType(state.TypeTable, obj.ObjType);
  if (type->GenerateExt.empty()) return work;
  work.sourcePath = JoinNativePath(state.SiteOptions.SrcDir, obj.Filename);
  work.generatedPath = GeneratedPath(work.sourcePath, *type);
  // Generating a file onto itself would first empty it.
  if (work.generatedPath == work.sourcePath) return work;
  // A Generator of "none" is not empty, so it is classed as Generator and ends in the message of
  // RunGenerator, not in a page.
  work.kind = type->Generator.empty() ? DueWork::Kind::Page : DueWork::Kind::Generator;
  return work;
}

bool GenerateDue(AppState& state, WebObj& obj, TokenReplacer& replacer, AtomicFile::Commits commits) {
  const DueWork work = ClassifyDue(state, obj);
  // ClassifyDue compares the paths as text only; this check also catches two different names that
  // lead to one file, such as a link to the source.
  if (work.kind != DueWork::Kind::StampOnly && !NamesOneFile(work.sourcePath, work.generatedPath)) {
    state.ui.ProgressText("Generating " + obj.Filename);
    if (work.kind == DueWork::Kind::Generator) {
      // Whatever a generator program did counts as its generated file.
      RunGenerator(state, work.sourcePath, work.generatedPath, obj);
    } else if (!GeneratePage(state, obj, replacer, commits)) {
      // Leaves before the stamp, so an object whose page failed keeps its old Generated time.
      return false;
    }
  }
  obj.Generated = state.Now();
  return true;
}

void RefuseGeneration(AppState& state, const WebObj& obj) {
  state.ui.MessageBox(
      obj.RefName + ": the file name " + obj.Filename + " leads outside the source directory. Not generated.",
      MsgStyle::Exclamation);
}

bool CarryOut(AppState& state, const GenerationStep& step, TokenReplacer& replacer,
              AtomicFile::Commits commits) {
  // False has a meaning for each kind: a page not made, an object refused, or Cancel pressed. The
  // caller must look at the kind to tell a failure from a stop.
  switch (step.kind) {
    case GenerationStep::Kind::Generate:
      return GenerateDue(state, *step.obj, replacer, commits);
    case GenerationStep::Kind::Refuse:
      RefuseGeneration(state, *step.obj);
      return false;
    case GenerationStep::Kind::Yield:
      // Events run before fCancel is read, so a press of Cancel waiting in the queue counts at
      // this step.
      state.ui.DoEvents();
      return !state.fCancel;
  }
  return false;
}

void GenerateObj(AppState& state, WebObj& obj, TokenReplacer& replacer) {
  PlannedStamps stamps(state.Now());
  GenerationPlanner planner(state, stamps);
  std::vector<GenerationStep> steps;
  planner.Add(obj, steps);
  // The results are dropped, so a page that failed or was refused does not keep the later steps
  // from running.
  for (const GenerationStep& step : steps) CarryOut(state, step, replacer);
}

void RunGenerator(AppState& state, const std::string& sourcePath, const std::string& generatedPath,
                  const WebObj& obj) {
  // `generatedPath` serves only the messages here; the program is given the source path alone.
  const std::string generator = GetType(state.TypeTable, obj.ObjType)->Generator;
  if (generator.empty() || generator == "none") {
    state.ui.MessageBox(generatedPath + ": no Generator defined", MsgStyle::Exclamation);
    return;
  }
  const std::string program = ToNativePath(generator);
  if (!IsFile(program)) {
    state.ui.MessageBox(generatedPath + ": Generator " + program + "does not exist", MsgStyle::Exclamation);
    return;
  }
  // The program and the source path travel as separate arguments and no shell reads
  // them, so no file name can become a command. Its outcome is not reported.
  RunAndWait(program, {sourcePath});
}

}  // namespace tessarin
