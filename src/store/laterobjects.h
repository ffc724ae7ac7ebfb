#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "model/webobj.h"
#include "store/itemreader.h"

namespace tessarin {

// The place of the first line in `text` that begins as an object of a site file does: after
// a line end (not at the very start, which may lie inside a line), with a double quote, and
// holding `items` items on that line (a quoted text with its commas counts as one), the
// tenth a date. npos when there is none. It is a guess: a text may hold such a line.
std::size_t FindObjectLine(std::string_view text, std::size_t items);

// The objects of a site file from a place on to its end, read on a thread of their own while
// the caller reads the objects before that place. They count only when the caller's reading
// comes to an object exactly at that place: the objects read from there are then the ones the
// caller would read on its own.
class LaterObjects {
 public:
  // Reads one object; throws ReadError, or returns false for an object that ends the reading.
  using ReadObject = std::function<bool(WebObj& obj, ItemReader& in, std::vector<std::string>& links)>;

  // Starts reading the file open at fd (which must stay open until Finish or destruction)
  // from `start`, `piece` bytes at a time.
  LaterObjects(int fd, std::size_t piece, std::uint64_t start, ReadObject read);
  ~LaterObjects();
  LaterObjects(const LaterObjects&) = delete;
  LaterObjects& operator=(const LaterObjects&) = delete;

  std::uint64_t Start() const { return start_; }
  // Waits for the thread; true when every object up to the end of the file was read
  // completely, and Objects() holds them in file order.
  bool Finish();
  // Lets the thread stop at its next object: the caller reads on itself.
  void Abandon() { stop_ = true; }
  std::vector<std::unique_ptr<WebObj>>& Objects() { return objects_; }

 private:
  void Read(int fd, std::size_t piece, const ReadObject& read);

  std::uint64_t start_;
  std::vector<std::unique_ptr<WebObj>> objects_;
  bool complete_ = false;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace tessarin
