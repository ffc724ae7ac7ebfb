/*
 * Checks how text is cut into lines at the different line ends, and that reading a file delivers
 * its exact bytes, refuses a missing file or a directory, and leaves nothing of an earlier read in
 * the buffer.
 */
#include "generate/textfile.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/filebytes.h"
#include "support/tempdir.h"

namespace tessarin {
namespace {

using testing_support::TempDir;

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  // Copies each view into a string of its own, so the result does not lean on the text passed in.
  ForEachLine(text, [&lines](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

TEST(ForEachLine, EveryKindOfLineEndEndsALine) {
  using L = std::vector<std::string>;
  // CR LF is one end but LF CR is two, so "a\n\rb" has an empty line in the middle. An end at the
  // close of the text starts no further line.
  const std::pair<std::string, L> cases[] = {
      {"", {}},
      {"one", {"one"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb\nc", {"a", "b", "c"}},
      {"a\n\rb", {"a", "", "b"}},
      {"\r\n\r\n", {"", ""}},
      {"x\r", {"x"}},
      {"a\rb\rc\r\nd\ne\r\r\n\n", {"a", "b", "c", "d", "e", "", ""}},
      {"\n\n", {"", ""}},
      {std::string("t\tab\0\xe9z", 7), {std::string("t\tab\0\xe9z", 7)}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(Lines(text), expected) << text;
}

TEST(ReadWholeFile, ReadsBytesAndRefusesWhatIsNoFile) {
  TempDir dir;
  // The explicit length keeps the zero byte and what follows it.
  const std::string bytes("a\r\nb\0c", 6);
  std::string read;
  EXPECT_TRUE(ReadWholeFile(dir.Write("f.txt", bytes), read));
  EXPECT_EQ(read, bytes);
  EXPECT_FALSE(ReadWholeFile(dir.Path("missing.txt"), read));
  EXPECT_FALSE(ReadWholeFile(dir.Path(), read));
}

TEST(ReadWholeFile, AReusedBufferHoldsOnlyTheNextFile) {
  TempDir dir;
  std::string large(300000, 'x');
  for (std::size_t i = 0; i < large.size(); i += 7) large[i] = static_cast<char>('a' + i % 26);
  std::string read;
  EXPECT_TRUE(ReadWholeFile(dir.Write("large.txt", large), read));
  EXPECT_EQ(read, large);
  // Two bytes after 300,000: any leftover would show.
  EXPECT_TRUE(ReadWholeFile(dir.Write("small.txt", "ab"), read));
  EXPECT_EQ(read, "ab");
  EXPECT_TRUE(ReadWholeFile(dir.Write("empty.txt", ""), read));
  EXPECT_EQ(read, "");
}

}  // namespace
}  // namespace tessarin
