#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tessarin {

class AppState;
struct GatheredTokens;
class WebObj;

// A range of a line, [begin, end).
struct TextSpan {
  std::size_t begin;
  std::size_t end;
};

// The text that replaces an object's token in a page of directory FileDir, made from its
// base text (its RefVal, or its gathered include text): every "%url%" becomes the object's
// URL from that directory; a new object gets the gathered new marker for "%new%" and loses the
// first "%updated%"; any other object loses the first "%new%" and gets the updated marker
// for "%updated%" when it is updated, else loses the first "%updated%".
std::string ReplacementText(const AppState& state, const GatheredTokens& tokens, const WebObj& obj,
                            const std::string& baseText, const std::string& FileDir);

// Replaces the token's occurrence at `first`, its first in the line, and then every
// occurrence left. After each replacement the search starts again from the beginning of
// the line, so a token that a replacement forms with its neighbours is replaced as well;
// when the replacement contains the token itself, the search resumes after the inserted
// text instead, so every occurrence present before is replaced once and the call ends.
// `inserted` receives the changed parts of the resulting line, in order and disjoint (an
// empty replacement leaves an empty span where the token was). Returns false, leaving
// the line unspecified, when the line grows past maxLineBytes.
bool ReplaceOccurrences(std::string& line, std::size_t first, const std::string& token,
                        const std::string& replacement, std::size_t maxLineBytes,
                        std::vector<TextSpan>& inserted);

}  // namespace tessarin
