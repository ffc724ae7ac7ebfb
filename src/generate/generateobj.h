#pragma once

#include <string>

#include "generate/tokenengine.h"

namespace tessarin {

class AppState;
class TypeObj;
class WebObj;

// The generated file's path: the source path with every "." + Extension, in any letter
// case and also in directory names, turned into "." + GenerateExt.
std::string GeneratedPath(const std::string& sourcePath, const TypeObj& type);

// Generates the object when it is due (ReGenerate), first its children, depth first, when
// the program option says so, and stamps Generated with now. A page is made by token
// replacement through `replacer`, or by its type's generator program. Build one TokenEngine
// per command (after GatherTokens, when the command gathers) and pass it to every call.
// Returns how many files it made (pages by token replacement or by a generator).
int GenerateObj(AppState& state, WebObj& obj, TokenReplacer& replacer);

// Runs the generator of the object's type on the source file (both paths native) and
// waits for it, or reports why it cannot: no generator defined, or none at that path.
void RunGenerator(AppState& state, const std::string& sourcePath, const std::string& generatedPath,
                  const WebObj& obj);

}  // namespace tessarin
