#pragma once

#include <QLabel>
#include <QPixmap>

namespace tessarin {

// A toolbar button drawn as a picture: the "down" picture while the mouse button is
// pressed on it, the "up" picture otherwise; a release over it is a click.
class PictureButton : public QLabel {
  Q_OBJECT

 public:
  PictureButton(const char* name, QPixmap up, QPixmap down, QWidget* parent);

  bool IsDown() const { return down_; }

 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void ShowDown(bool down);

  QPixmap upPicture_;
  QPixmap downPicture_;
  bool down_ = false;
};

}  // namespace tessarin
