#pragma once

#include <string>

#include "services/uiservices.h"

namespace tessarin {

// Why an operation stored nothing: the message its caller shows, and the box's style.
struct Refusal {
  std::string text;
  MsgStyle style = MsgStyle::Plain;
};

}  // namespace tessarin
