#include "store/laterobjects.h"

#include <utility>

namespace tessarin {
namespace {

constexpr std::size_t kDateItem = 9;  // counting from 0: CrDate, or Updated in a version 1.0 file

// Whether a line (without its end) holds exactly `items` items, the tenth a date. Counting
// stops at one item too many, so a long line costs no more than its length.
bool HoldsObjectItems(std::string_view line, std::size_t items) {
  std::size_t count = 1;
  bool dated = false;
  bool itemStart = true;
  for (std::size_t at = 0; at < line.size(); ++at) {
    const char c = line[at];
    if (itemStart && count - 1 == kDateItem) dated = c == '#';
    if (itemStart && c == '"') {
      at = line.find('"', at + 1);
      if (at == std::string_view::npos) return false;  // the text runs on past the line
      itemStart = false;
      continue;
    }
    itemStart = c == ',';
    if (itemStart && ++count > items) return false;
  }
  return count == items && dated;
}

}  // namespace

std::size_t FindObjectLine(std::string_view text, std::size_t items) {
  std::size_t lineEnd = text.find_first_of("\r\n");
  while (lineEnd != std::string_view::npos) {
    const std::size_t start = text.find_first_not_of("\r\n", lineEnd);
    if (start == std::string_view::npos) return std::string_view::npos;
    lineEnd = text.find_first_of("\r\n", start);
    if (lineEnd == std::string_view::npos) return std::string_view::npos;  // the window ends inside the line
    if (text[start] == '"' && HoldsObjectItems(text.substr(start, lineEnd - start), items)) return start;
  }
  return std::string_view::npos;
}

LaterObjects::LaterObjects(int fd, std::size_t piece, std::uint64_t start, ReadObject read)
    : start_(start), thread_([this, fd, piece, read = std::move(read)] { Read(fd, piece, read); }) {}

LaterObjects::~LaterObjects() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

bool LaterObjects::Finish() {
  if (thread_.joinable()) thread_.join();
  return complete_;
}

void LaterObjects::Read(int fd, std::size_t piece, const ReadObject& read) {
  // Whatever goes wrong here, the caller reads these objects itself and meets it there.
  try {
    ItemReader in(fd, piece, start_);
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
