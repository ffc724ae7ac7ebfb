#pragma once

#include <sys/stat.h>

#include <string>

#include "generate/generationplan.h"
#include "generate/tokenengine.h"
#include "platform/atomicfile.h"

namespace tessarin {

class AppState;
class TypeObj;
class WebObj;

// The generated file's path: the source path with the extension at its end mapped to the
// generated extension (GeneratedName).
std::string GeneratedPath(const std::string& sourcePath, const TypeObj& type);

// What generating a due object comes to, decided from its type and paths alone (whether
// the two paths name one file is asked when the file is made).
struct DueWork {
  enum class Kind {
    StampOnly,  // no generated file: only Generated is stamped
    Page,       // a page made by token replacement
    Generator,  // a file made by the type's generator program
  };
  Kind kind = Kind::StampOnly;
  std::string sourcePath;     // native, for Page and Generator
  std::string generatedPath;  // native, for Page and Generator
};
DueWork ClassifyDue(const AppState& state, const WebObj& obj);

// True when both paths name one existing file, whatever their texts (letter case on a
// file system that ignores it, links): generating such a file would empty its source.
bool NamesOneFile(const std::string& a, const std::string& b);
// The same, with the first file's status already at hand (from stat, or from lstat of a
// path that is not a link).
bool NamesOneFile(const struct stat& a, const std::string& b);

// Generates the object when it is due (ReGenerate), first its children, depth first, when
// the program option says so: plans it (GenerationPlanner), then carries the plan out.
void GenerateObj(AppState& state, WebObj& obj, TokenReplacer& replacer);

// Makes the generated file of an object found due: a page by token replacement through
// `replacer`, or by its type's generator program; an object without a generated file
// gets only the stamp. Generated becomes now, except when a page could not be completely
// written (reported); false then. `commits` says how a page is written (GeneratePage).
bool GenerateDue(AppState& state, WebObj& obj, TokenReplacer& replacer,
                 AtomicFile::Commits commits = AtomicFile::Commits::Durable);

// Carries out one step of a generation plan; false when the step's object was not
// generated, or, for a Yield, when Cancel was pressed.
bool CarryOut(AppState& state, const GenerationStep& step, TokenReplacer& replacer,
              AtomicFile::Commits commits = AtomicFile::Commits::Durable);

// Runs the generator of the object's type on the source file (both paths native) and
// waits for it, or reports why it cannot: no generator defined, or none at that path.
void RunGenerator(AppState& state, const std::string& sourcePath, const std::string& generatedPath,
                  const WebObj& obj);

}  // namespace tessarin
