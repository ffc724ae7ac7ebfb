#include "edit/externalprograms.h"

#include <filesystem>

#include "model/appstate.h"
#include "model/generatedname.h"
#include "model/siteops.h"
#include "model/typetable.h"
#include "platform/fileinfo.h"
#include "platform/paths.h"
#include "platform/programstarter.h"

namespace tessarin {
namespace {

// The texts of one kind of program; the previewer's "no program" text says "editor" in
// its second sentence, as the program has always said it.
struct ProgramKind {
  // The texts are joined to names without added spaces: this one stands before the type name,
  // notFound between program path and type name, notStarted before the program path.
  const char* noneDefined;
  const char* notFound;
  const char* notStarted;
};

constexpr ProgramKind kEditor{"No editor is defined for type ", ": Editor not found for type ",
                              "An error occured trying to execute the editor "};
constexpr ProgramKind kPreviewer{"No previewer is defined for type ",
                                 ": Previewer could not be found for type ",
                                 "An error occured trying to execute the previewer "};

// The program file that a type's Editor or Previewer names: an absolute path as it is, a bare
// name looked up on PATH; a relative path, which would name a program of the current folder,
// names none. Empty when there is no such file.
std::string ProgramFile(const std::string& program) {
  if (program.find('/') == std::string::npos) return ProgramOnPath(program);
  return program.front() == '/' && IsRegularFile(program) ? program : std::string();
}

// The absolute path of SrcDir's file fileName, so that the program cannot take it for an
// option or an address; empty when the name leads out of SrcDir.
std::string FileBeneathSrcDir(const AppState& state, const std::string& fileName) {
  if (!StaysInside(fileName)) return {};
  std::string root = ToNativePath(state.SiteOptions.SrcDir);
  if (root.empty()) root = ".";
  const std::string path = root + "/" + ToNativePath(fileName);
  if (path.front() == '/') return path;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? std::string() : absolute.string();
}

void RunProgram(AppState& state, ProgramStarter& starter, const ProgramKind& kind,
                const std::string& programText, const std::string& typeName, const std::string& fileName) {
  if (programText.empty() || programText == "none") {
    state.ui.MessageBox(kind.noneDefined + typeName + ". To define an editor use the Options/Types menu");
    return;
  }
  const std::string named = ToNativePath(programText);
  const std::string program = ProgramFile(named);
  if (program.empty()) {
    state.ui.MessageBox(named + kind.notFound + typeName);
    return;
  }
  const std::string path = FileBeneathSrcDir(state, fileName);
  if (path.empty()) {
    state.ui.MessageBox("The file " + fileName + " lies outside the source directory " +
                        state.SiteOptions.SrcDir + ": it is not opened");
    return;
  }
  if (!starter.Start(program, path)) state.ui.MessageBox(kind.notStarted + program);
}

}  // namespace

void RunEditor(AppState& state, ProgramStarter& starter, const std::string& fileName,
               const std::string& typeName) {
  const auto type = GetType(state.TypeTable, typeName);
  RunProgram(state, starter, kEditor, type->Editor, typeName, fileName);
}

void RunPreviewer(AppState& state, ProgramStarter& starter, const std::string& fileName,
                  const std::string& typeName) {
  const auto type = GetType(state.TypeTable, typeName);
  RunProgram(state, starter, kPreviewer, type->Previewer, typeName, GeneratedName(fileName, *type));
}

void EditCmd(AppState& state, ProgramStarter& starter, const std::vector<std::string>& selection) {
  for (const std::string& ref : selection) {
    if (ref.empty()) continue;
    auto obj = GetObj(state, ref);
    RunEditor(state, starter, obj->Filename, obj->ObjType);
    // The editor's saving cannot be seen, so starting it (or trying to) counts as the update.
    obj->Updated = state.Now();
  }
  // Set whatever the loop did, so even an empty selection marks the site.
  state.fSiteChanged = true;
}

std::string EarlyExitText(const EarlyExit& exit) {
  if (exit.signalled) {
    return "The program " + exit.program + " was stopped by signal " + std::to_string(exit.code) +
           " right after it started.";
  }
  return "The program " + exit.program + " ended right after it started, with error code " +
         std::to_string(exit.code) + ".";
}

void ReportEarlyExits(AppState& state, ProgramStarter& starter) {
  for (const EarlyExit& exit : starter.TakeEarlyExits())
    state.ui.MessageBox(EarlyExitText(exit), MsgStyle::Exclamation);
}

void PreviewCmd(AppState& state, ProgramStarter& starter, const std::string& ref) {
  if (ref.empty()) return;
  const auto obj = GetObj(state, ref);
  RunPreviewer(state, starter, obj->Filename, obj->ObjType);
}

}  // namespace tessarin
