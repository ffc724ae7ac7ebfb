#include "generate/generateobj.h"

#include <sys/stat.h>

#include "generate/duewalk.h"
#include "generate/page.h"
#include "model/appstate.h"
#include "model/textutil.h"
#include "model/typetable.h"
#include "platform/paths.h"
#include "platform/process.h"

namespace tessarin {
namespace {

// True when both paths name one existing file, whatever their texts (letter case on a
// file system that ignores it, links).
bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa {};
  struct stat sb {};
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// A path that cannot be examined counts as no file.
bool IsFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// True when a file was made, not only the date stamped.
bool GenerateDue(AppState& state, WebObj& obj, TokenReplacer& replacer) {
  bool made = false;
  const auto type = GetType(state.TypeTable, obj.ObjType);
  if (!type->GenerateExt.empty()) {
    const std::string sourcePath = JoinNativePath(state.SiteOptions.SrcDir, obj.Filename);
    const std::string generatedPath = GeneratedPath(sourcePath, *type);
    // Generating a file onto itself would first empty it.
    if (generatedPath != sourcePath && !SameFile(sourcePath, generatedPath)) {
      state.ui.ProgressText("Generating " + obj.Filename);
      if (!type->Generator.empty()) {
        RunGenerator(state, sourcePath, generatedPath, obj);
      } else {
        GeneratePage(state, sourcePath, generatedPath, obj, replacer);
      }
      made = true;
    }
  }
  // Stamped whatever the outcome: a missing source or generator still counts as generated.
  obj.Generated = state.Now();
  return made;
}

}  // namespace

std::string GeneratedPath(const std::string& sourcePath, const TypeObj& type) {
  return ReplacePattern(sourcePath, "." + type.Extension, "." + type.GenerateExt);
}

int GenerateObj(AppState& state, WebObj& obj, TokenReplacer& replacer) {
  int made = 0;
  WalkDue(state, obj, [&](WebObj& due) { made += GenerateDue(state, due, replacer) ? 1 : 0; });
  return made;
}

void RunGenerator(AppState& state, const std::string& sourcePath, const std::string& generatedPath,
                  const WebObj& obj) {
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
