// serve: the live preview of the site on the loopback address, until Ctrl-C.

#include <poll.h>

#include <cerrno>

#include "cli/cli.h"
#include "cli/command.h"
#include "platform/stopsignals.h"
#include "preview/previewsession.h"
#include "store/itemreader.h"

namespace tessarin::cli {
namespace {

// The port tried when none is given; when it is taken, the system picks a free one.
constexpr std::uint16_t kDefaultPort = 8000;

int RunServe(Run& run) {
  PreviewOptions options;
  options.siteFile = run.siteFile;
  options.passwords = &run.passwords;
  options.port = kDefaultPort;
  options.anyPortIfTaken = !run.options.Flag("--port");
  if (run.options.Flag("--port")) {
    long long port = -1;
    const std::string text = run.options.Value("--port");
    if (!ParseInteger(text, port) || port < 0 || port > 65535) {
      run.state.ui.MessageBox("--port wants a port number from 0 to 65535, not \"" + text + "\"",
                              MsgStyle::Exclamation);
      return kExitUsage;
    }
    options.port = static_cast<std::uint16_t>(port);
  }
  // Before the server's threads start, so that none of them takes the signals.
  StopSignals stop;
  PreviewSession session(run.state, options);
  std::string error;
  if (!session.Start(error)) {
    run.state.ui.MessageBox(error, MsgStyle::Critical);
    return 1;
  }
  std::fprintf(run.out, "Serving %s (Ctrl-C stops)\n", session.Address().c_str());
  std::fflush(run.out);
  pollfd fds[] = {{stop.Fd(), POLLIN, 0}, {session.JobFd(), POLLIN, 0}, {session.WatchFd(), POLLIN, 0}};
  for (;;) {
    if (poll(fds, 3, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if ((fds[0].revents & POLLIN) != 0 && stop.Arrived()) break;
    if ((fds[1].revents & POLLIN) != 0) session.RunJobs();
    if ((fds[2].revents & POLLIN) != 0) session.HandleChanges();
  }
  session.Stop();
  return 0;
}

}  // namespace

extern const Command kServe{
    "serve",
    "",
    "show the site in a browser at http://127.0.0.1:PORT/, each page made when it is asked\n"
    "for, exactly as Generate would make it, and reloaded when a file it is made from\n"
    "changes; serves until Ctrl-C; writes nothing (the site file is read again when it\n"
    "changes on disk)",
    0,
    0,
    {{"--port N", "listen on port N (0: any free port); without it 8000, or a free port when 8000 is taken"}},
    RunServe,
};

}  // namespace tessarin::cli
