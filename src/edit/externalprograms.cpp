/*
 * Starts the outside editor or previewer that an object's type names. EditCmd and PreviewCmd look
 * up the object, RunEditor and RunPreviewer its type, and both ways end in RunProgram, which
 * checks the program and hands it the file through the ProgramStarter. The kinds differ in their
 * message texts and in the file passed: the source name for the editor, the generated name for the
 * previewer. Failures are shown but not returned, so a caller cannot tell whether a program
 * started.
 */
#include "edit/externalprograms.h"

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

void RunProgram(AppState& state, ProgramStarter& starter, const ProgramKind& kind,
                const std::string& programText, const std::string& typeName, const std::string& fileName) {
  if (programText.empty() || programText == "none") {
    state.ui.MessageBox(kind.noneDefined + typeName + ". To define an editor use the Options/Types menu");
    return;
  }
  const std::string program = ToNativePath(programText);
  // Tested before the start, so that a missing program gets a message naming the type, apart from
  // a program that is there but fails to start.
  if (!IsRegularFile(program)) {
    state.ui.MessageBox(program + kind.notFound + typeName);
    return;
  }
  if (!starter.Start(program, JoinNativePath(state.SiteOptions.SrcDir, fileName))) {
    state.ui.MessageBox(kind.notStarted + program);
  }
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

void PreviewCmd(AppState& state, ProgramStarter& starter, const std::string& ref) {
  if (ref.empty()) return;
  const auto obj = GetObj(state, ref);
  RunPreviewer(state, starter, obj->Filename, obj->ObjType);
}

}  // namespace tessarin
