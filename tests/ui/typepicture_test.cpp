/*
 * Checks how icon files become pictures with a transparent background. Small images are drawn in
 * memory, turned into BMP bytes and passed to KeyedImage, and the icons in the resources directory
 * go through TypePicture and TypeIcon. Input that is no picture must give a null result.
 */
#include "ui/qtservices/typepicture.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>

namespace tessarin {
namespace {

std::string BmpOf(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  return bytes.toStdString();
}

TEST(TypePicture, TheKeyColourBecomesTransparentAndOtherColoursStay) {
  // RGB32 carries no transparency, so a clear pixel in the result can only come from the key
  // colour.
  QImage drawn(3, 1, QImage::Format_RGB32);
  drawn.setPixel(0, 0, qRgb(255, 0, 255));
  drawn.setPixel(1, 0, qRgb(254, 0, 255));  // near the key is not the key
  drawn.setPixel(2, 0, qRgb(40, 90, 200));
  const QImage keyed = KeyedImage(BmpOf(drawn));
  ASSERT_EQ(keyed.size(), QSize(3, 1));
  EXPECT_EQ(qAlpha(keyed.pixel(0, 0)), 0);
  EXPECT_EQ(keyed.pixel(1, 0), qRgb(254, 0, 255));
  EXPECT_EQ(keyed.pixel(2, 0), qRgb(40, 90, 200));
  EXPECT_TRUE(KeyedImage("not a picture").isNull());
  EXPECT_TRUE(TypePicture("").isNull());
  EXPECT_TRUE(TypeIcon("/no/such/icon.bmp").isNull());
}

// The shipped icons: 16 x 16, drawn on the key colour, nothing magenta left when shown,
// and at twice the size every pixel a sharp 2 x 2 block.
TEST(TypePicture, ShippedIconsAreTransparentAndCrispAtTwiceTheSize) {
  const QDir resources(TESSARIN_SOURCE_DIR "/resources");
  const QStringList icons = resources.entryList({"*.bmp"}, QDir::Files);
  // An empty list would let the loop below pass without checking anything.
  ASSERT_GE(icons.size(), 9);
  for (const QString& name : icons) {
    SCOPED_TRACE(name.toStdString());
    const std::string path = resources.filePath(name).toStdString();
    const QImage shown = TypePicture(path).toImage();
    ASSERT_EQ(shown.size(), QSize(16, 16));
    int clear = 0;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        const QRgb p = shown.pixel(x, y);
        if (qAlpha(p) == 0) ++clear;
        // The alpha bits are set before comparing, so a partly transparent pixel in the key colour
        // is caught too.
        EXPECT_FALSE(qAlpha(p) != 0 && (p | 0xFF000000) == kIconKeyColour) << x << "," << y;
      }
    }
    EXPECT_GT(clear, 0);
    // Of the 256 pixels some must be clear, but not nearly all, or no drawing would be left.
    EXPECT_LT(clear, 200);
    const QImage twice =
        TypeIcon(path).pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(twice.size(), QSize(32, 32));
    for (int y = 0; y < 32; ++y) {
      // Halving maps columns 0 and 1 to 0, and 30 and 31 to 15. Smooth scaling would mix
      // neighbouring colours and fail here.
      for (int x = 0; x < 32; ++x) ASSERT_EQ(twice.pixel(x, y), shown.pixel(x / 2, y / 2)) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace tessarin
