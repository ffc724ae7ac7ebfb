#pragma once

#include <memory>

#include "platform/atomicfile.h"
#include "platform/beneath.h"

namespace tessarin {

// A file written in full but not yet in place: its bytes wait in the AtomicFile's temporary
// beside the target, whose directory stays open meanwhile. None (not Ok) when it could not
// be made.
struct PreparedFile {
  std::shared_ptr<const UniqueFd> dir;
  std::unique_ptr<AtomicFile> file;

  bool Ok() const { return file != nullptr; }
};

}  // namespace tessarin
