#pragma once

#include <QString>
#include <string>

namespace tessarin {

// Texts of the core are bytes in the site's code page; Qt's are Unicode. A text that is
// valid UTF-8 is shown as UTF-8, any other as Windows-1252, whose every byte has a
// character, so no byte is lost on the way to the screen.
QString ToQ(const std::string& text);

// A text typed or chosen in the window, as UTF-8.
std::string FromQ(const QString& text);

// A box's text going back into a text that was shown from `original`: unchanged, it gives
// the original bytes exactly; changed, it is written in the original's code page
// (Windows-1252 for a text that was not UTF-8, when every character has a byte there) and
// else as UTF-8.
std::string FromQ(const QString& text, const std::string& original);

// Converts a length in twips (1/1440 inch) into pixels of the primary screen.
int Twips(int twips);

}  // namespace tessarin
