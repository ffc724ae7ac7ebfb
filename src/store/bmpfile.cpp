/*
 * Decides from a file's first 26 bytes whether it is a bitmap with a known header and a non-zero
 * width and height; the pixels are never read.
 */
#include "store/bmpfile.h"

#include <unistd.h>

#include <cstdint>

#include "platform/filebytes.h"

namespace tessarin {
namespace {

std::uint32_t Le32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t Le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

}  // namespace

bool IsBmpFile(const std::string& path) {
  const int fd = OpenRegularFile(path);
  if (fd < 0) return false;
  // 26 bytes reach just past the height, which fills bytes 22 to 25 in the longer headers.
  unsigned char head[26] = {};
  std::size_t got = 0;
  // One read may return fewer bytes than asked for, so reading goes on until the head is full, the
  // file ends or a read fails.
  while (got < sizeof head) {
    const ssize_t n = read(fd, head + got, sizeof head - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  close(fd);
  if (got < sizeof head) return false;
  if (head[0] != 'B' || head[1] != 'M') return false;
  const std::uint32_t infoSize = Le32(head + 14);
  if (infoSize == 12) return Le16(head + 18) != 0 && Le16(head + 20) != 0;  // the old OS/2 header
  const bool knownInfo = infoSize == 40 || infoSize == 52 || infoSize == 56 || infoSize == 64 ||
                         infoSize == 108 || infoSize == 124;
  // A height can be negative (rows stored top down); as it is only compared with zero, reading it
  // as unsigned does no harm.
  return knownInfo && Le32(head + 18) != 0 && Le32(head + 22) != 0;
}

}  // namespace tessarin
