#include "store/laterobjects.h"

#include <utility>

namespace tessarin {
namespace {

// How much of the file a thread reads at a time, as the caller does.
constexpr std::size_t kLaterReadPiece = std::size_t{256} << 10;
constexpr std::size_t kDateItem = 9;  // counting from 0: CrDate, or Updated in a version 1.0 file

// The number of items on the line beginning at `at`, with the place where the date item
// begins (or npos); 0 when a quoted text runs past the line's end.
std::size_t CountItems(std::string_view text, std::size_t at, std::size_t& dateAt) {
  std::size_t items = 1;
  dateAt = std::string_view::npos;
  bool itemStart = true;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '\r' || c == '\n') return items;
    if (itemStart && items - 1 == kDateItem) dateAt = at;
    if (itemStart && c == '"') {
      const std::size_t close = text.find('"', at + 1);
      const std::size_t lineEnd = text.find_first_of("\r\n", at + 1);
      if (close == std::string_view::npos || close > lineEnd) return 0;
      at = close;
      itemStart = false;
      continue;
    }
    itemStart = c == ',';
    if (itemStart) ++items;
  }
  return 0;  // the window ends inside the line
}

}  // namespace

std::size_t FindObjectLine(std::string_view text, std::size_t items) {
  std::size_t lineEnd = text.find_first_of("\r\n");
  while (lineEnd != std::string_view::npos) {
    const std::size_t start = text.find_first_not_of("\r\n", lineEnd);
    if (start == std::string_view::npos) return std::string_view::npos;
    std::size_t dateAt = 0;
    if (text[start] == '"' && CountItems(text, start, dateAt) == items && dateAt != std::string_view::npos &&
        text[dateAt] == '#') {
      return start;
    }
    lineEnd = text.find_first_of("\r\n", start);
  }
  return std::string_view::npos;
}

LaterObjects::LaterObjects(int fd, std::uint64_t start, ReadObject read)
    : start_(start), thread_([this, fd, read = std::move(read)] { Read(fd, read); }) {}

LaterObjects::~LaterObjects() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

bool LaterObjects::Finish() {
  if (thread_.joinable()) thread_.join();
  return complete_;
}

void LaterObjects::Read(int fd, const ReadObject& read) {
  // Whatever goes wrong here, the caller reads these objects itself and meets it there.
  try {
    ItemReader in(fd, kLaterReadPiece, start_);
    std::vector<std::string> links;
    while (!in.AtEnd()) {
      if (stop_) return;
      auto obj = std::make_unique<WebObj>();
      if (!read(*obj, in, links)) return;
      objects_.push_back(std::move(obj));
    }
    complete_ = in.ReadFailure() == 0;
  } catch (...) {
    objects_.clear();
  }
}

}  // namespace tessarin
