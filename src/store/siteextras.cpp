/*
 * Reads and writes two check settings as name and value pairs in a file beside the site file.
 * SiteExtrasText writes a setting only when it is true, and ReadSiteExtras starts from false, so
 * an absent name and a false value mean the same.
 */
#include "store/siteextras.h"

#include <unistd.h>

#include <cerrno>

#include "platform/atomicfile.h"
#include "platform/filebytes.h"
#include "store/itemreader.h"
#include "store/itemwriter.h"

namespace tessarin {
namespace {

constexpr const char* kCheckLinks = "CheckLinksBeforeInstalling";
constexpr const char* kCheckServer = "CheckServerBeforeInstallAll";

}  // namespace

std::string SiteExtrasPath(const std::string& sitePath) { return sitePath + ".options"; }

void ReadSiteExtras(const std::string& sitePath, SiteSettings& options) {
  // Set before the file is opened, so the early return below leaves defaults and not the values of
  // a site opened earlier.
  options.fCheckLinks = false;
  options.fCheckServer = false;
  std::string text;
  if (!ReadWholeFile(SiteExtrasPath(sitePath), text)) return;
  ItemReader in(std::move(text));
  try {
    while (!in.AtEnd()) {
      const std::string name = in.ReadText();
      if (name == kCheckLinks) {
        options.fCheckLinks = in.ReadBool();
      } else if (name == kCheckServer) {
        options.fCheckServer = in.ReadBool();
      } else {
        // The value of an unknown name is consumed too, or it would be taken for the next name.
        in.ReadText();
      }
    }
  } catch (const ReadError&) {
    // What was read before the damage stands.
  }
}

std::string SiteExtrasText(const SiteSettings& options) {
  ItemWriter out;
  if (options.fCheckLinks) {
    out.Text(kCheckLinks).Bool(true);
    out.EndLine();
  }
  if (options.fCheckServer) {
    out.Text(kCheckServer).Bool(true);
    out.EndLine();
  }
  return out.TakeContents();
}

int WriteSiteExtras(const std::string& sitePath, const SiteSettings& options) {
  const std::string text = SiteExtrasText(options);
  const std::string path = SiteExtrasPath(sitePath);
  if (!text.empty()) return WriteWholeFile(path, text);
  // A file that was never there counts as removed.
  return ::unlink(path.c_str()) == 0 || errno == ENOENT ? 0 : errno;
}

}  // namespace tessarin
