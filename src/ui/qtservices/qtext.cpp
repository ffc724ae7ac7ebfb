#include "ui/qtservices/qtext.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringDecoder>
#include <cmath>
#include <optional>

namespace tessarin {
namespace {

// Windows-1252 from 0x80 to 0x9F; its five unassigned bytes keep their C1 control
// characters, so every byte maps to a character and back.
constexpr char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The text as strict UTF-8, or nothing when it is not such UTF-8 (a cut sequence at its end
// included). A leading byte order mark is a character like any other, so it survives the way
// back.
std::optional<QString> DecodeUtf8(const std::string& text) {
  QStringDecoder decoder(QStringDecoder::Utf8,
                         QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
  QString decoded = decoder.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
  if (decoder.hasError()) return std::nullopt;
  return decoded;
}

QString FromCp1252(const std::string& text) {
  QString out;
  out.reserve(static_cast<qsizetype>(text.size()));
  for (const char byte : text) {
    const auto c = static_cast<unsigned char>(byte);
    out.append(QChar(c >= 0x80 && c < 0xA0 ? kCp1252High[c - 0x80] : char16_t{c}));
  }
  return out;
}

// Nothing when a character has no byte in Windows-1252.
std::optional<std::string> ToCp1252(const QString& text) {
  std::string out;
  out.reserve(static_cast<std::size_t>(text.size()));
  for (const QChar ch : text) {
    const char16_t c = ch.unicode();
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      out += static_cast<char>(c);
      continue;
    }
    int byte = -1;
    for (int i = 0; i < 32 && byte < 0; ++i) {
      if (kCp1252High[i] == c) byte = 0x80 + i;
    }
    if (byte < 0) return std::nullopt;
    out += static_cast<char>(byte);
  }
  return out;
}

}  // namespace

QString ToQ(const std::string& text) {
  if (std::optional<QString> unicode = DecodeUtf8(text)) return *unicode;
  return FromCp1252(text);
}

std::string FromQ(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::string FromQ(const QString& text, const std::string& original) {
  if (text == ToQ(original)) return original;
  if (!DecodeUtf8(original)) {
    if (std::optional<std::string> bytes = ToCp1252(text)) return *bytes;
  }
  return FromQ(text);
}

int Twips(int twips) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double dpi = screen != nullptr ? screen->logicalDotsPerInchY() : 96.0;
  return static_cast<int>(std::lround(twips * dpi / 1440.0));
}

}  // namespace tessarin
