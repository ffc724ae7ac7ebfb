/*
 * Makes line ends CR LF with one flag of state: a CR is held until the next byte shows whether an
 * LF belongs to it.
 */
#include "ftp/networktext.h"

namespace tessarin {

void NetworkText::Add(std::string_view piece, std::string& out) {
  for (const char c : piece) {
    if (pendingCr_) {
      out += "\r\n";
      pendingCr_ = false;
      if (c == '\n') continue;
    }
    if (c == '\r') {
      pendingCr_ = true;
    } else if (c == '\n') {
      out += "\r\n";
    } else {
      out += c;
    }
  }
}

void NetworkText::Finish(std::string& out) {
  if (pendingCr_) out += "\r\n";
  pendingCr_ = false;
}

}  // namespace tessarin
