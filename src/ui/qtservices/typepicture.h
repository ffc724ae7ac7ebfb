#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <string>

namespace tessarin {

// Type icons are bitmaps drawn on the key colour magenta (#FF00FF), which stands for
// transparent wherever an icon is shown.
inline constexpr QRgb kIconKeyColour = 0xFFFF00FF;

// The picture in `bytes` with every key-coloured pixel transparent; null for bytes that
// are no picture.
QImage KeyedImage(const std::string& bytes);

// The picture file at `path`, key colour transparent; null when it cannot be read as a
// picture. Read through the checked reader, so a path naming a FIFO cannot block.
QPixmap TypePicture(const std::string& path);

// The same picture as an icon that stays crisp at twice its size: there each pixel
// becomes a 2 x 2 block instead of a blurred one.
QIcon TypeIcon(const std::string& path);

}  // namespace tessarin
