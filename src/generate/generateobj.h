#pragma once

#include <string>

#include "generate/generationplan.h"
#include "generate/tokenengine.h"

namespace tessarin {

class AppState;
class TypeObj;
class WebObj;

// The generated file's path: the source path with the extension at its end mapped to the
// generated extension (GeneratedName).
std::string GeneratedPath(const std::string& sourcePath, const TypeObj& type);

// Generates the object when it is due (ReGenerate), first its children, depth first, when
// the program option says so: plans it (GenerationPlanner), then carries the plan out.
void GenerateObj(AppState& state, WebObj& obj, TokenReplacer& replacer);

// Makes the generated file of an object found due: a page by token replacement through
// `replacer`, or by its type's generator program; an object without a generated file
// gets only the stamp. Generated becomes now, except when a page could not be completely
// written (reported); false then.
bool GenerateDue(AppState& state, WebObj& obj, TokenReplacer& replacer);

// Carries out one step of a generation plan; false when the step's object was not
// generated, or, for a Yield, when Cancel was pressed.
bool CarryOut(AppState& state, const GenerationStep& step, TokenReplacer& replacer);

// Runs the generator of the object's type on the source file (both paths native) and
// waits for it, or reports why it cannot: no generator defined, or none at that path.
void RunGenerator(AppState& state, const std::string& sourcePath, const std::string& generatedPath,
                  const WebObj& obj);

}  // namespace tessarin
