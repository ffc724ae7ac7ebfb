#include <QApplication>

#include "model/appstate.h"
#include "platform/clock.h"
#include "ui/main/frmwebtool.h"
#include "ui/services/qt/qtservices.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  tessarin::QtServices ui;
  const tessarin::SystemClock clock;
  tessarin::AppState state(ui, clock);
  tessarin::frmWebTool window(state);
  ui.SetParentWindow(&window);
  window.show();
  return QApplication::exec();
}
