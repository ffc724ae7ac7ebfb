/*
 * A label that swaps between two pictures on left press and release, and emits clicked only when
 * the release lands inside it.
 */
#include "ui/main/picturebutton.h"

#include <QMouseEvent>

namespace tessarin {

PictureButton::PictureButton(const char* name, QPixmap up, QPixmap down, QWidget* parent)
    : QLabel(parent), upPicture_(std::move(up)), downPicture_(std::move(down)) {
  setObjectName(name);
  setPixmap(upPicture_);
  setFixedSize(upPicture_.size());
}

void PictureButton::ShowDown(bool down) {
  down_ = down;
  setPixmap(down ? downPicture_ : upPicture_);
}

void PictureButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) ShowDown(true);
}

void PictureButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !down_) return;
  // The button goes up before the signal, so a directly connected slot finds IsDown false; a
  // release outside raises it without a click.
  ShowDown(false);
  if (rect().contains(event->position().toPoint())) emit clicked();
}

}  // namespace tessarin
