#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "generate/generationrun.h"
#include "generate/tokenreplacer.h"
#include "generate/tokens.h"

namespace tessarin {

class AppState;

// Caption of the progress window while generating.
inline constexpr char kGeneratingCaption[] = "Tessarin - Generating";

// Builds the token replacer of one generation command from the texts it gathered.
using ReplacerFactory = std::function<std::unique_ptr<TokenReplacer>(AppState&, GatheredTokens)>;

// The token engine of one command, built when its first page begins.
std::unique_ptr<TokenReplacer> MakeTokenEngine(AppState& state, GatheredTokens tokens);

// The generation commands. A selection is the list of the selected rows' reference names
// in row order; empty names are skipped. Each command shows the progress window, gathers
// the tokens, plans what it generates, then carries the plan out: it lets pending events
// run after each object it generates, stops there when Cancel is pressed (the pages made so
// far kept and stamped), and marks the site changed; the caller redraws the grid
// afterwards. Each object is generated at most once. Pages are flushed and put in place in
// batches of pagesPerBatch (CarryOutGeneration); the outcome is the same for every size.

// Generate Object: each selected object, after the objects below it when the option says so.
void GenerateObjectCmd(AppState& state, const std::vector<std::string>& selection,
                       const ReplacerFactory& makeReplacer = MakeTokenEngine,
                       std::size_t pagesPerBatch = kPagesPerBatch);

// Generate All Objects: every object in site order.
void GenerateAllCmd(AppState& state, const ReplacerFactory& makeReplacer = MakeTokenEngine,
                    std::size_t pagesPerBatch = kPagesPerBatch);

// Mark Updated and Mark Generated: stamp each selected object's Updated or Generated with
// now; no file is written.
void MarkUpdatedCmd(AppState& state, const std::vector<std::string>& selection);
void MarkGeneratedCmd(AppState& state, const std::vector<std::string>& selection);

// The reference names of the objects that Generate Object on the selection, or Generate
// All Objects, would generate, in the order it would generate them. Changes nothing.
std::vector<std::string> PlanGenerateObject(AppState& state, const std::vector<std::string>& selection);
std::vector<std::string> PlanGenerateAll(AppState& state);

}  // namespace tessarin
