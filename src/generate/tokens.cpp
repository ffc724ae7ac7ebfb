/*
 * Collects the marker texts and include file texts that page generation inserts. GatherTokens
 * builds the markers first, then walks the site's objects once and stores each include file's
 * text, its line ends made CR LF, beside its reference name. A read failure travels as a message
 * in a string, which the two-argument form leaves to its caller and the other form shows.
 */
#include "generate/tokens.h"

#include "generate/textfile.h"
#include "model/appstate.h"
#include "model/siteops.h"
#include "model/textutil.h"
#include "platform/filebytes.h"
#include "platform/paths.h"

namespace tessarin {
namespace {

// The marker object's reference text with "%Url%" and "%url%" made its absolute URL.
std::string MarkerText(AppState& state, int days, const std::string& token) {
  if (days <= 0 || token.empty()) return {};
  const auto marker = GetObj(state, token);
  const std::string url = marker->CalcUrl(state, "_NULL_");
  return ReplaceStr(ReplaceStr(marker->RefVal, "%Url%", url), "%url%", url);
}

std::string WithCrLf(const std::string& bytes) {
  std::string text;
  // The extra sixteenth is room for added CRs: 1600 bytes of LF lines averaging 16 bytes become
  // 1700, which fits without growing again.
  text.reserve(bytes.size() + bytes.size() / 16);
  ForEachLine(bytes, [&text](std::string_view line) {
    text.append(line);
    text.append("\r\n");
  });
  return text;
}

}  // namespace

GatheredTokens GatherTokens(AppState& state) {
  std::string failure;
  GatheredTokens tokens = GatherTokens(state, failure);
  // The message does not void the result: what was gathered up to the failure is still returned.
  if (!failure.empty()) state.ui.MessageBox(failure, MsgStyle::Plain);
  return tokens;
}

GatheredTokens GatherTokens(AppState& state, std::string& failure) {
  failure.clear();
  GatheredTokens tokens;
  tokens.IncludeRefs.reserve(static_cast<std::size_t>(state.SiteObjects.NoOfObjects()));
  tokens.IncludeTexts.reserve(static_cast<std::size_t>(state.SiteObjects.NoOfObjects()));
  const SiteSettings& site = state.SiteOptions;
  tokens.NewMarkerText = MarkerText(state, site.NewDays, site.NewToken);
  tokens.UpdatedMarkerText = MarkerText(state, site.UpdatedDays, site.UpdatedToken);

  std::string bytes;
  for (int i = 1; i <= state.SiteObjects.NoOfObjects(); ++i) {
    const WebObj& obj = state.SiteObjects.Item(i);
    if (!GetType(state.TypeTable, obj.ObjType)->fInclude) continue;
    const std::string path = JoinNativePath(site.SrcDir, obj.Filename);
    const bool ok = ReadWholeFile(path, bytes);
    // Both tables grow before the read result is tested, so they stay parallel even for the file
    // that ends the walk.
    tokens.IncludeRefs.push_back(obj.RefName);
    tokens.IncludeTexts.push_back(WithCrLf(bytes));
    if (!ok) {
      failure =
          "Error reading include file: " + path + ". This file will not be included if it is referenced.";
      break;
    }
  }
  return tokens;
}

}  // namespace tessarin
