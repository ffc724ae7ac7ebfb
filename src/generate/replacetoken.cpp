#include "generate/replacetoken.h"

#include <algorithm>

#include "model/appstate.h"
#include "model/textutil.h"
#include "model/webobj.h"

namespace tessarin {
namespace {

// Records that [at, at + m) became [at, at + length). Spans that the replaced occurrence
// touches or that lie after it merge into one; earlier ones stay.
void RecordInsert(std::vector<TextSpan>& spans, std::size_t at, std::size_t m, std::size_t length) {
  TextSpan merged{at, at + length};
  while (!spans.empty() && spans.back().end > at) {
    const TextSpan old = spans.back();
    spans.pop_back();
    const std::size_t oldEnd = old.end <= at + m ? at + length : old.end - m + length;
    merged.begin = std::min(merged.begin, old.begin);
    merged.end = std::max(merged.end, oldEnd);
  }
  spans.push_back(merged);
}

}  // namespace

std::string ReplacementText(const AppState& state, WebObj& obj, const std::string& baseText,
                            const std::string& FileDir) {
  std::string text = baseText;
  if (text.find("%url%") != std::string::npos) text = ReplaceStr(text, "%url%", obj.CalcUrl(state, FileDir));
  if (obj.IsNew(state)) {
    text = ReplaceStr(text, "%new%", state.NewMarkerText);
    return ReplaceStr(text, "%updated%", "");
  }
  text = ReplaceStr(text, "%new%", "");
  return ReplaceStr(text, "%updated%", obj.IsUpdated(state) ? state.UpdatedMarkerText : std::string());
}

bool ReplaceOccurrences(std::string& line, std::size_t first, const std::string& token,
                        const std::string& replacement, std::size_t maxLineBytes,
                        std::vector<TextSpan>& inserted) {
  // The line is held as the text that no later search can reach (`done`) and the rest,
  // kept reversed so that its front is the end of `rest`. Each replacement then costs the
  // length of the texts it moves, never a shift of the whole line, so even a replacement
  // that keeps forming new tokens reaches the line limit in time proportional to it.
  const std::size_t m = token.size();
  const bool resumeAfterInsert = replacement.find(token) != std::string::npos;
  const std::string reversedToken(token.rbegin(), token.rend());
  const std::string reversedReplacement(replacement.rbegin(), replacement.rend());

  std::string done(line, 0, first);
  std::string rest(line.rbegin(), line.rend() - static_cast<std::ptrdiff_t>(first));
  inserted.clear();
  std::size_t ahead = 0;  // distance from the front of the rest to the next occurrence
  for (;;) {
    done.append(rest.rbegin(), rest.rbegin() + static_cast<std::ptrdiff_t>(ahead));
    rest.resize(rest.size() - ahead - m);
    const std::size_t at = done.size();
    RecordInsert(inserted, at, m, replacement.size());
    if (resumeAfterInsert) {
      done += replacement;
    } else {
      // Nothing before `at` holds the token, so the next one starts at most m - 1 bytes
      // before the inserted text.
      const std::size_t back = std::min(m - 1, done.size());
      rest += reversedReplacement;
      rest.append(done.rbegin(), done.rbegin() + static_cast<std::ptrdiff_t>(back));
      done.resize(done.size() - back);
    }
    if (done.size() + rest.size() > maxLineBytes) return false;
    const std::size_t found = rest.rfind(reversedToken);
    if (found == std::string::npos) break;
    ahead = rest.size() - found - m;
  }
  done.append(rest.rbegin(), rest.rend());
  line = std::move(done);
  return true;
}

}  // namespace tessarin
