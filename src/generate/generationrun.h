#pragma once

#include <cstddef>

namespace tessarin {

class AppState;
struct GenerationPlan;
class TokenReplacer;

// How many pages generation makes before it flushes them to the disk together and puts
// them in place: the disk takes one flush for many files about as long as for one.
inline constexpr std::size_t kPagesPerBatch = 256;

// Carries out a generation plan in order, on the calling thread. Pages are rendered and
// written to temporary files, up to pagesPerBatch of them; the batch is then flushed once
// and each page put in place, reported and stamped in plan order, so that messages, progress
// texts and stamps are those of making one page after another. A batch is finished early
// before a generator program runs and before a page reads a file that a page waiting in the
// batch writes. A Yield lets pending events run; so does every page of a selected object's
// tree. Cancel stops the run there: the pages made so far are put in place and stamped.
void CarryOutGeneration(AppState& state, const GenerationPlan& plan, TokenReplacer& replacer,
                        std::size_t pagesPerBatch = kPagesPerBatch);

}  // namespace tessarin
