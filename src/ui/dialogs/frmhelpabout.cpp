/*
 * Builds the whole About box in its constructor: logo, version text and OK button go to fixed
 * positions, and the box is then widened if the text does not fit. The button only closes the
 * dialog.
 */
#include "ui/dialogs/frmhelpabout.h"

#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "ui/qtservices/artwork.h"
#include "ui/qtservices/qtext.h"

namespace tessarin {

frmHelpAbout::frmHelpAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
  setObjectName("frmHelpAbout");
  setWindowTitle("Tessarin");
  setModal(false);
  setFixedSize(Twips(4155), Twips(4020));

  auto* Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setPixmap(LogoPicture());
  Image1->setGeometry(Twips(600), Twips(240), Twips(3000), Twips(900));

  auto* version = new QLabel(
      QStringLiteral("Version %1\nBuilds and publishes small static web sites.").arg(TESSARIN_VERSION), this);
  version->setObjectName("lblVersion");
  version->setAlignment(Qt::AlignCenter);
  version->setGeometry(Twips(120), Twips(1440), Twips(3915), Twips(1200));

  auto* Command1 = new QPushButton("&Ok", this);
  Command1->setObjectName("Command1");
  Command1->setDefault(true);
  Command1->setGeometry(Twips(1440), Twips(3480), Twips(1215), Twips(375));
  connect(Command1, &QPushButton::clicked, this, &QDialog::close);

  // Where the font needs more room than the designed width, the box grows and its
  // centred pictures and button stay centred.
  const int extra = std::max(0, version->sizeHint().width() - version->width());
  // For example, if the text wants 300 pixels and the label has 261, extra is 39: dialog and label
  // grow by 39, and the picture and the button move right by 39 / 2 = 19. The label keeps its left
  // edge, so its margins stay as they were.
  if (extra > 0) {
    setFixedSize(width() + extra, height());
    version->resize(version->width() + extra, version->height());
    for (QWidget* centred : std::initializer_list<QWidget*>{Image1, Command1})
      centred->move(centred->x() + extra / 2, centred->y());
  }
}

}  // namespace tessarin
