/*
 * Reads a whole file in binary mode, so its line ends stay unchanged.
 */
#include "generate/textfile.h"

#include <cstdio>
#include <memory>

namespace tessarin {

bool ReadFileBytes(const std::string& path, std::string& bytes) {
  bytes.clear();
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) return false;
  char buffer[65536];
  for (;;) {
    const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
    bytes.append(buffer, got);
    // A short count means end of file or an error; after an error `bytes` keeps the part read.
    if (got < sizeof buffer) return std::ferror(file.get()) == 0;
  }
}

}  // namespace tessarin
