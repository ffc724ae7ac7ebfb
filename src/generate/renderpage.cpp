/*
 * Turns a page's source into the finished text of its generated file, in memory only. RenderPage
 * settles the paths, reads the source and hands it to RenderPageText, which runs each line through
 * the replacer and then fills the page's own percent fields. The outcome, text and used references
 * travel back in one RenderedPage for the caller to write.
 */
#include "generate/renderpage.h"

#include <ctime>

#include "generate/generateobj.h"
#include "generate/textfile.h"
#include "generate/tokenreplacer.h"
#include "model/appstate.h"
#include "model/textutil.h"
#include "model/webobj.h"
#include "platform/filebytes.h"
#include "platform/paths.h"

namespace tessarin {
namespace {

// Fills the page's own fields into a line whose tokens are done.
void FillPageFields(const AppState& state, const WebObj& page, const std::string& sourcePath,
                    std::string& line) {
  // Every field starts with "%": a line without one has nothing to fill.
  if (line.find('%') == std::string::npos) return;
  // Attributes go first, so one named desc gets %desc% before the page's Name does, and an
  // attribute value holding %file% has it filled by the step below.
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
  // strftime gives 0 when the text does not fit, so the result is then empty.
  const std::size_t length = std::strftime(text, sizeof text, "%c", &parts);
  return std::string(text, length);
}

std::string PageFailureMessage(const std::string& sourcePath, const std::string& generatedPath) {
  return "An error occured trying to make " + generatedPath + ". Check that " + sourcePath + " exists.";
}

bool RenderPageText(const AppState& state, WebObj& page, const std::string& sourcePath,
                    std::string_view source, TokenReplacer& replacer, std::string& out) {
  // Has to precede the first ReplaceTokens, since a LazyReplacer builds its inner replacer here.
  replacer.BeginPage(page, GetFileDir(page.Filename));
  bool ok = true;
  std::string line;
  // After a failed line the callback ignores the rest; out keeps the lines finished before it,
  // which RenderPage discards.
  ForEachLine(source, [&](std::string_view text) {
    if (!ok) return;
    line.assign(text);
    ok = replacer.ReplaceTokens(line);
    if (!ok) return;
    FillPageFields(state, page, sourcePath, line);
    out += line;
    out += "\r\n";
  });
  return ok;
}

RenderedPage RenderPage(const AppState& state, WebObj& page, TokenReplacer& replacer) {
  RenderedPage rendered;
  DueWork work = ClassifyDue(state, page);
  if (work.kind != DueWork::Kind::Page) return rendered;
  rendered.sourcePath = std::move(work.sourcePath);
  rendered.generatedPath = std::move(work.generatedPath);
  std::string source;
  if (ReadWholeFile(rendered.sourcePath, source) &&
      RenderPageText(state, page, rendered.sourcePath, source, replacer, rendered.bytes)) {
    rendered.outcome = RenderedPage::Outcome::Made;
    // Copied into the result because the same replacer may serve further pages of a batch before
    // this one is recorded.
    if (const std::vector<std::string>* used = replacer.UsedRefs()) {
      rendered.usesKnown = true;
      rendered.uses = *used;
    }
  } else {
    rendered.outcome = RenderedPage::Outcome::Failed;
    rendered.bytes.clear();
    rendered.failure = PageFailureMessage(rendered.sourcePath, rendered.generatedPath);
  }
  return rendered;
}

}  // namespace tessarin
