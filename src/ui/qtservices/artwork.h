#pragma once

#include <QIcon>
#include <QPixmap>

namespace tessarin {

// The program's own pictures, drawn in code so that they scale with the screen.

// The program's icon for its windows and the desktop, at every size it is drawn in.
QIcon ProgramIcon();

// The logo: a tile mosaic with the program's name, 3000 x 900 twips.
QPixmap LogoPicture();

enum class ToolPicture { New, Cut, Copy, Paste, Generate, Install };

// A toolbar button's picture, 375 x 330 twips, released ("up") or pressed ("down").
QPixmap ToolbarPicture(ToolPicture which, bool down);

// The progress window's two small pictures: a page being worked on and a finished page.
QPixmap WorkingPicture();
QPixmap FinishedPicture();

}  // namespace tessarin
