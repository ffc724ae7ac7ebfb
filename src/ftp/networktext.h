#pragma once

#include <string>
#include <string_view>

namespace tessarin {

// Turns a text file into the form text takes on the wire: every line end (CR LF, a lone LF
// or a lone CR) becomes exactly one CR LF, and every other byte stays as it is. The file
// comes in pieces of any size, so a CR at the end of one piece waits for the next.
class NetworkText {
 public:
  // Appends the converted piece to `out`.
  void Add(std::string_view piece, std::string& out);
  // Appends what the last piece left pending.
  void Finish(std::string& out);

 private:
  bool pendingCr_ = false;
};

}  // namespace tessarin
