#pragma once

#include <string>
#include <vector>

namespace tessarin {

class AppState;
class TokenReplacer;

// Caption of the progress window while generating.
inline constexpr char kGeneratingCaption[] = "Tessarin - Generating";

// The generation commands. A selection is the list of the selected rows' reference names
// in row order; empty names are skipped. Each command shows the progress window, lets
// pending events run between objects, stops after the current object when Cancel is
// pressed and marks the site changed; the caller redraws the grid afterwards.

// Generate Object: gathers the tokens, then generates each selected object.
void GenerateObjectCmd(AppState& state, const std::vector<std::string>& selection);
void GenerateObjectCmd(AppState& state, const std::vector<std::string>& selection, TokenReplacer& replacer);

// Generate All Objects: gathers the tokens, then generates every object in site order.
// Returns how many pages it made (token replacement or a generator; objects that were
// only stamped do not count).
int GenerateAllCmd(AppState& state);
int GenerateAllCmd(AppState& state, TokenReplacer& replacer);

// Mark Updated and Mark Generated: stamp each selected object's Updated or Generated with
// now; no file is written.
void MarkUpdatedCmd(AppState& state, const std::vector<std::string>& selection);
void MarkGeneratedCmd(AppState& state, const std::vector<std::string>& selection);

// The reference names of the objects that Generate Object on the selection, or Generate
// All Objects, would generate, in the order it would generate them. Changes nothing.
std::vector<std::string> PlanGenerateObject(AppState& state, const std::vector<std::string>& selection);
std::vector<std::string> PlanGenerateAll(AppState& state);

}  // namespace tessarin
