#include "generate/page.h"

#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <memory>

#include "generate/textfile.h"
#include "generate/tokenreplacer.h"
#include "model/appstate.h"
#include "model/textutil.h"
#include "model/webobj.h"
#include "platform/filebytes.h"
#include "platform/paths.h"

namespace tessarin {
namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Written lines are collected and handed to the file in blocks of this size.
constexpr std::size_t kWriteBlock = std::size_t{1} << 20;

bool WriteAll(std::FILE* file, std::string& pending) {
  const bool ok = std::fwrite(pending.data(), 1, pending.size(), file) == pending.size();
  pending.clear();
  return ok;
}

// Fills the page's own fields into a line whose tokens are done.
void FillPageFields(const AppState& state, const WebObj& page, const std::string& sourcePath,
                    std::string& line) {
  // Every field starts with "%": a line without one has nothing to fill.
  if (line.find('%') == std::string::npos) return;
  for (int i = 1; i <= page.NoOfAttribs(); ++i) {
    line = ReplaceStr(line, "%" + page.GetAttrib(i) + "%", page.GetAttribValue(i));
  }
  line = ReplaceStr(line, "%file%", sourcePath);
  line = ReplaceStr(line, "%desc%", page.Name);
  if (line.find("%date%") != std::string::npos) line = ReplaceStr(line, "%date%", DateText(state.Now()));
}

}  // namespace

std::string DateText(DateTime stamp) {
  const std::time_t moment = ToTimeT(stamp);
  std::tm parts{};
  localtime_r(&moment, &parts);
  char text[128];
  const std::size_t length = std::strftime(text, sizeof text, "%c", &parts);
  return std::string(text, length);
}

void GeneratePage(AppState& state, const std::string& sourcePath, const std::string& generatedPath,
                  WebObj& page, TokenReplacer& replacer) {
  const auto fail = [&] {
    state.ui.MessageBox(
        "An error occured trying to make " + generatedPath + ". Check that " + sourcePath + " exists.",
        MsgStyle::Critical);
  };
  // The generated file is made first, so a missing source leaves it empty. It is made
  // anew rather than emptied: the file system then need not flush the old contents when
  // it is closed, and a link found at the generated path is replaced, not written through.
  unlink(generatedPath.c_str());
  File out(std::fopen(generatedPath.c_str(), "wb"), &std::fclose);
  if (!out) return fail();
  std::string source;
  if (!ReadWholeFile(sourcePath, source)) return fail();

  replacer.BeginPage(page, GetFileDir(page.Filename));
  std::string pending;
  std::string line;
  bool ok = true;
  ForEachLine(source, [&](std::string_view text) {
    if (!ok) return;
    line.assign(text);
    ok = replacer.ReplaceTokens(line);
    if (!ok) return;
    FillPageFields(state, page, sourcePath, line);
    pending += line;
    pending += "\r\n";
    if (pending.size() >= kWriteBlock) ok = WriteAll(out.get(), pending);
  });
  // What was made before a failure stays in the generated file.
  if (!WriteAll(out.get(), pending)) ok = false;
  if (std::fclose(out.release()) != 0) ok = false;
  if (!ok) fail();
}

}  // namespace tessarin
