#pragma once

#include <memory>
#include <string>

#include "platform/atomicfile.h"
#include "platform/beneath.h"
#include "platform/preparedfile.h"

namespace tessarin {

class AppState;
struct RenderedPage;
class TokenReplacer;
class WebObj;

// The directory the last page went into, kept open so that the next page of the same one
// does not open it again.
struct PageDir {
  std::string path;
  std::shared_ptr<const UniqueFd> fd;
};

// Writes a page that RenderPage made to a temporary file beside its generated file, not yet
// in place; nothing is shown. The file is written inside the source directory only, through
// no link on the way. None (not Ok) when the page failed or cannot be written there.
PreparedFile WritePage(const AppState& state, const RenderedPage& page, PageDir& dir,
                       AtomicFile::Commits commits);

// Puts a written page in place, or shows the page's failure message when it failed before or
// fails now; false then.
bool CommitPage(AppState& state, const RenderedPage& page, PreparedFile& written);

// Keeps what a page that is now in place used as the page's record (PageUses); a page
// rendered by a replacer that lists nothing loses its record.
void RecordUses(AppState& state, const WebObj& obj, RenderedPage& page);

// Renders the generated file of a page and writes it through the safe writer: the new file
// replaces the old one only when complete, and a failure (reported) keeps the old one;
// false then. Durable: the page is flushed to the disk before it is put in place. InBatch:
// it is put in place at once, and the caller flushes it with the rest of its batch.
bool GeneratePage(AppState& state, WebObj& page, TokenReplacer& replacer,
                  AtomicFile::Commits commits = AtomicFile::Commits::Durable);

}  // namespace tessarin
