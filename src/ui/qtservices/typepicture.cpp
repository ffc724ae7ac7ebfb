/*
 * Loads type pictures in three steps, each built on the one before: bytes to keyed image, file to
 * pixmap, pixmap to icon. A failure at any step travels on as a null result.
 */
#include "ui/qtservices/typepicture.h"

#include "platform/filebytes.h"

namespace tessarin {

QImage KeyedImage(const std::string& bytes) {
  QImage image;
  if (!image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size())))
    return {};
  // The loop below reads each pixel as one QRgb, and a transparent pixel needs an alpha channel.
  image = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      // Setting the alpha bits first makes the comparison depend on red, green and blue alone.
      if ((line[x] | 0xFF000000) == kIconKeyColour) line[x] = 0;
    }
  }
  return image;
}

QPixmap TypePicture(const std::string& path) {
  std::string bytes;
  if (path.empty() || !ReadWholeFile(path, bytes)) return {};
  return QPixmap::fromImage(KeyedImage(bytes));
}

QIcon TypeIcon(const std::string& path) {
  const QPixmap picture = TypePicture(path);
  if (picture.isNull()) return {};
  QIcon icon(picture);
  icon.addPixmap(picture.scaled(picture.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation));
  return icon;
}

}  // namespace tessarin
