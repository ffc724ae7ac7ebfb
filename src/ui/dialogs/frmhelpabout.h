#pragma once

#include <QDialog>

namespace tessarin {

// The About box: the program's logo and an OK button. Shown without blocking.
class frmHelpAbout : public QDialog {
  Q_OBJECT

 public:
  explicit frmHelpAbout(QWidget* parent = nullptr);
};

}  // namespace tessarin
