#pragma once

namespace tessarin {

// How many processors the calling thread may run on: those of its affinity mask (a process
// started under `taskset` or in a container limited to some cores gets that many), or the
// machine's count where the mask cannot be read. At least 1.
int ProcessorsAvailable();

}  // namespace tessarin
