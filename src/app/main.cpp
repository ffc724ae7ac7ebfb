#include <QApplication>
#include <string>

#include "model/appstate.h"
#include "platform/clock.h"
#include "platform/termination.h"
#include "store/secret/libsecretstore.h"
#include "store/startup.h"
#include "ui/main/frmwebtool.h"
#include "ui/qtservices/artwork.h"
#include "ui/qtservices/qtservices.h"

int main(int argc, char* argv[]) {
  // An interrupted installation leaves neither its FTP script nor the FTP program behind.
  tessarin::InstallTerminationHandlers();
  QApplication app(argc, argv);
  // Every window bears the program's icon; the desktop matches the windows to tessarin.desktop.
  QApplication::setWindowIcon(tessarin::ProgramIcon());
  QGuiApplication::setDesktopFileName("tessarin");
  tessarin::QtServices ui;
  const tessarin::SystemClock clock;
  tessarin::AppState state(ui, clock);
  tessarin::LibsecretPasswordStore passwords;
  tessarin::frmWebTool window(state, passwords);
  ui.SetParentWindow(&window);
  window.show();
  // The whole argument text names the site file, as it stands.
  std::string argument;
  for (int i = 1; i < argc; ++i) argument += (i > 1 ? " " : "") + std::string(argv[i]);
  window.Load(tessarin::ExecutableDir(), argument);
  return QApplication::exec();
}
