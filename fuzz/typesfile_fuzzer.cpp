// Feeds arbitrary bytes to the types-file reader. Whatever it loads must be written in a form
// that loads again without a message, and writing that again must give the same bytes.

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzzsupport.h"
#include "platform/clock.h"
#include "services/scriptedservices.h"
#include "store/typesfile.h"

namespace tessarin::fuzzing {
namespace {

// A 1x1 bitmap, so that the fallback icon always loads.
const std::string kDefaultBmp =
    std::string("BM\x3A\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\x18\0", 30) +
    std::string(24, '\0') + std::string("\x80\x80\x80\0", 4);

struct Program {
  ScriptedServices ui;
  FixedClock clock{MakeDateTime(2026, 1, 1)};
  AppState state{ui, clock};

  explicit Program(const std::string& typesFile) {
    state.AppPath = WorkDir();
    state.ProgramOptions.TypesFile = typesFile;
  }
};

}  // namespace
}  // namespace tessarin::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tessarin;
  using namespace tessarin::fuzzing;
  static const std::string defaultIcon = WriteFile("default.bmp", kDefaultBmp);
  Program first(WriteFile("input.typ", std::string(reinterpret_cast<const char*>(data), size)));
  LoadTypes(first.state);
  const std::string written = TypesText(first.state.TypeTable);

  Program second(WriteFile("written.typ", written));
  LoadTypes(second.state);
  Require(second.ui.Messages().empty());
  Require(second.state.TypeTable.NoOfTypes() == first.state.TypeTable.NoOfTypes());
  Require(TypesText(second.state.TypeTable) == written);
  return 0;
}
