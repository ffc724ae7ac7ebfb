#pragma once

#include <memory>
#include <string>

#include "platform/atomicfile.h"
#include "platform/beneath.h"
#include "platform/preparedfile.h"

namespace tessarin {

class AppState;
class TokenReplacer;
class WebObj;

// What one thread reuses from page to page: the texts, so that their room is not made
// afresh, and the directory the last page went into, so that the next page of the same one
// does not open it again.
struct PageBuffers {
  std::string source;
  std::string output;
  std::string dirPath;
  std::shared_ptr<const UniqueFd> dir;
};

// Writes the generated file of a page, as RenderPage renders it, through the safe writer. Both paths
// are native; the generated one lies in the source directory. The new file replaces the
// old one only when complete. A source that cannot be read, a file that cannot be written
// (or would be written through a link) or a line that outgrows the line limit ends the page
// with a message and leaves the old generated file as it was; false then.
bool GeneratePage(AppState& state, const std::string& sourcePath, const std::string& generatedPath,
                  WebObj& page, TokenReplacer& replacer);

// A page's source that the caller has open already (the caller closes it), and its size.
struct OpenSource {
  int fd = -1;
  std::size_t size = 0;
};

// GeneratePage up to its last step: the page is written to a temporary file beside its
// target, not yet in place; nothing is shown. It reads the site and changes nothing in it,
// so pages can be prepared on several threads at once, each with a replacer of its own.
// The pages of a batch (AtomicFile::Commits::InBatch) are flushed and their directories
// swept by the caller. A source given open is read from there instead of being opened again.
PreparedFile PreparePage(const AppState& state, const std::string& sourcePath,
                         const std::string& generatedPath, WebObj& page, TokenReplacer& replacer,
                         PageBuffers& buffers, AtomicFile::Commits commits = AtomicFile::Commits::Durable,
                         OpenSource source = {});

// GeneratePage's last step: puts a prepared page in place, or shows the page's failure
// message when it failed before or fails now; false then.
bool CommitPage(AppState& state, const std::string& sourcePath, const std::string& generatedPath,
                PreparedFile& prepared);

}  // namespace tessarin
