#include "generate/replacetoken.h"

#include <string.h>

#include <algorithm>
#include <cstring>

#include "generate/tokens.h"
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

// The start of the last occurrence of needle (not empty) in text, or npos.
std::size_t FindLast(const std::string& text, const std::string& needle) {
  if (needle.size() > text.size()) return std::string::npos;
  const char* data = text.data();
  std::size_t candidates = text.size() - needle.size() + 1;
  while (candidates > 0) {
    const void* hit = memrchr(data, needle[0], candidates);
    if (hit == nullptr) return std::string::npos;
    const auto at = static_cast<std::size_t>(static_cast<const char*>(hit) - data);
    if (std::memcmp(data + at + 1, needle.data() + 1, needle.size() - 1) == 0) return at;
    candidates = at;
  }
  return std::string::npos;
}

// ReplaceOccurrences from the occurrence at `first` on, with the spans of the replacements
// before it already in `inserted`.
bool ReplaceEveryOccurrence(std::string& line, std::size_t first, const std::string& token,
                            const std::string& replacement, bool resumeAfterInsert, std::size_t maxLineBytes,
                            std::vector<TextSpan>& inserted) {
  // The line is held as the text that no later search can reach (`done`) and the rest,
  // kept reversed so that its front is the end of `rest`. Each replacement then costs the
  // length of the texts it moves, never a shift of the whole line, so even a replacement
  // that keeps forming new tokens reaches the line limit in time proportional to it.
  const std::size_t m = token.size();
  const std::string reversedToken(token.rbegin(), token.rend());
  const std::string reversedReplacement(replacement.rbegin(), replacement.rend());

  std::string done(line, 0, first);
  std::string rest(line.rbegin(), line.rend() - static_cast<std::ptrdiff_t>(first));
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
    const std::size_t found = FindLast(rest, reversedToken);
    if (found == std::string::npos) break;
    ahead = rest.size() - found - m;
  }
  done.append(rest.rbegin(), rest.rend());
  line = std::move(done);
  return true;
}

}  // namespace

std::string ReplacementText(const AppState& state, const GatheredTokens& tokens, const WebObj& obj,
                            const std::string& baseText, const std::string& FileDir) {
  // Each field is looked for first: most texts hold few of them, and a replacement that
  // finds nothing would still copy the text.
  std::string text = baseText;
  const auto fill = [&text](const char* field, const std::string& value) {
    if (text.find(field) != std::string::npos) text = ReplaceStr(text, field, value);
  };
  if (text.find('%') == std::string::npos) return text;
  if (text.find("%url%") != std::string::npos) text = ReplaceStr(text, "%url%", obj.UrlFrom(state, FileDir));
  if (obj.IsNew(state)) {
    fill("%new%", tokens.NewMarkerText);
    fill("%updated%", "");
    return text;
  }
  fill("%new%", "");
  fill("%updated%", obj.IsUpdated(state) ? tokens.UpdatedMarkerText : std::string());
  return text;
}

bool ReplaceOccurrences(std::string& line, std::size_t first, const std::string& token,
                        const std::string& replacement, std::size_t maxLineBytes,
                        std::vector<TextSpan>& inserted) {
  // Most lines hold a token once, and its replacement forms no new one: the first occurrence
  // is replaced in place and one search shows that nothing is left, without the copies of
  // the line that the walk over many occurrences makes.
  const std::size_t m = token.size();
  inserted.clear();
  if (line.size() - m + replacement.size() > maxLineBytes) return false;
  line.replace(first, m, replacement);
  RecordInsert(inserted, first, m, replacement.size());
  const bool resumeAfterInsert = replacement.find(token) != std::string::npos;
  // As in the walk: a token formed anew begins at most m - 1 bytes before the inserted text.
  const std::size_t from = resumeAfterInsert ? first + replacement.size() : first - std::min(m - 1, first);
  const std::size_t next = line.find(token, from);
  if (next == std::string::npos) return true;
  return ReplaceEveryOccurrence(line, next, token, replacement, resumeAfterInsert, maxLineBytes, inserted);
}

}  // namespace tessarin
