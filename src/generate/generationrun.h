#pragma once

#include <functional>
#include <memory>

#include "generate/tokenreplacer.h"
#include "generate/tokens.h"

namespace tessarin {

class AppState;
struct GenerationPlan;

// Builds a token replacer for a generation command from the texts the command gathered.
// Pages made side by side each get a replacer of their own thread, built on that thread.
using ReplacerFactory = std::function<std::unique_ptr<TokenReplacer>(AppState&, GatheredTokens)>;

// The number of threads that make pages by default: one per processor this process may use,
// up to four.
int DefaultPageWorkers();

// Carries out a generation plan step by step (CarryOut), stopping at a Yield when Cancel
// was pressed. With pageWorkers 0 every step runs on the calling thread. Otherwise the
// pages of the plan are made ahead on that many threads, written to temporary files, and
// each is put in place, reported and stamped when the calling thread reaches its step:
// messages, progress texts, stamps and the files left on the disk are those of the
// calling thread alone, and a cancelled run leaves no page of a later step behind. A page
// is made only once everything it may read is in place: the steps before any generator
// program that runs first, and an earlier page written where it reads or writes.
void CarryOutGeneration(AppState& state, const GenerationPlan& plan, const ReplacerFactory& makeReplacer,
                        const GatheredTokens& tokens, int pageWorkers);

}  // namespace tessarin
