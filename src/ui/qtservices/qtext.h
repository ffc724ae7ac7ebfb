#pragma once

#include <QString>
#include <string>

namespace tessarin {

// Texts of the core are 8-bit text in the system code page; Qt's are Unicode.
QString ToQ(const std::string& text);
std::string FromQ(const QString& text);

// Converts a length in twips (1/1440 inch) into pixels of the primary screen.
int Twips(int twips);

}  // namespace tessarin
