#pragma once

#include <string>

namespace tessarin {

// True when the path names a readable Windows bitmap: the "BM" signature, a known
// information header and a picture of non-zero size. The core keeps a type's icon as the
// path of such a file; the user interface turns it into a picture.
bool IsBmpFile(const std::string& path);

}  // namespace tessarin
