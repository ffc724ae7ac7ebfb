#pragma once

#include <cstddef>

namespace tessarin {

// How many files this process may have open at once, after raising its own limit toward
// `wanted` as far as the system's limit for it allows. The raised limit stays for the rest of
// the process and the programs it starts.
std::size_t OpenFilesAllowed(std::size_t wanted);

}  // namespace tessarin
