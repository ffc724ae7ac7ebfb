// Feeds arbitrary bytes to the site-file reader. Whatever it loads must be written back in a
// form that reads again completely, and writing that again must give the same bytes. (The
// atomic save itself is tested elsewhere; flushing it to the disk here would only slow the
// fuzzer down.)

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzzsupport.h"
#include "platform/clock.h"
#include "services/scriptedservices.h"
#include "store/sitefile.h"

namespace tessarin::fuzzing {
namespace {

struct Site {
  ScriptedServices ui;
  FixedClock clock{MakeDateTime(2026, 1, 1)};
  AppState state{ui, clock};
  MemoryPasswordStore passwords;

  OpenOutcome Open(const std::string& path) {
    SiteInit(state);
    const SiteReport report = OpenFile(state, path, passwords);
    ShowMessages(ui, report.messages);
    return report.outcome;
  }
};

}  // namespace
}  // namespace tessarin::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tessarin;
  using namespace tessarin::fuzzing;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string path = WriteFile("input.site", input);
  Site first;
  const OpenOutcome outcome = first.Open(path);
  Require(!first.ui.Busy());
  if (outcome == OpenOutcome::Refused || outcome == OpenOutcome::Unreadable) {
    Require(first.state.SiteObjects.NoOfObjects() == 0);
    return 0;
  }
  const std::string written = SiteText(first.state);

  Site second;
  Require(second.Open(WriteFile("written.site", written)) == OpenOutcome::Loaded);
  Require(second.ui.Messages().empty());
  Require(second.state.SiteObjects.NoOfObjects() == first.state.SiteObjects.NoOfObjects());
  Require(SiteText(second.state) == written);
  return 0;
}
