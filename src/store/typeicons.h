#pragma once

#include <optional>
#include <string>

#include "model/refusal.h"

namespace tessarin {

// The icon rules of the file types editor. A type stores its icon as a bare file name; the
// picture is that file in the program's directory AppPath.

// The picture file of an icon name.
std::string IconPath(const std::string& appPath, const std::string& iconFile);

// The message to show when the editor's starting icon "Default.bmp" is missing or not a
// picture; nothing when it can be shown.
std::optional<Refusal> CheckDefaultIcon(const std::string& appPath);

// The message to show when a selected type's icon cannot be shown.
std::optional<Refusal> CheckTypeIcon(const std::string& appPath, const std::string& iconFile);

// The outcome of choosing an icon file in the file dialog.
struct IconChoice {
  std::string iconFile;            // the name to store with the type
  bool showPicture = false;        // the picture of iconFile replaces the shown one
  std::optional<Refusal> message;  // shown before anything else changes
};
IconChoice ChooseIcon(const std::string& appPath, const std::string& chosenPath);

}  // namespace tessarin
