/*
 * Checks that whole-file reading and opening accept regular files, also through a link, and refuse
 * pipes, devices, directories and missing paths without hanging. Each refused read must also leave
 * the output string empty.
 */
#include "platform/filebytes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include "store/tempdir.h"

namespace tessarin {
namespace {

using testing_support::TempDir;

// A read that blocks would hang the test run; the alarm turns it into a quick failure.
class FileBytesTest : public ::testing::Test {
 protected:
  // Unless TearDown cancels it within five seconds, SIGALRM ends the whole process by its default
  // action.
  void SetUp() override { alarm(5); }
  void TearDown() override { alarm(0); }
};

TEST_F(FileBytesTest, OnlyARegularFileIsReadAndNothingElseBlocksOrFloods) {
  TempDir dir;
  // The explicit length keeps the bytes after the NUL, which a plain literal would lose.
  const std::string regular = dir.Write("page.htm", std::string("a\0b\r\n", 5));
  const std::string fifo = dir.Path("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  symlink(regular.c_str(), dir.Path("link").c_str());

  const struct {
    std::string path;
    bool readable;
  } cases[] = {
      {regular, true},           {dir.Path("link"), true}, {fifo, false},
      {"/dev/zero", false},      {"/dev/null", false},     {dir.Path(), false},
      {dir.Path("none"), false},
  };
  // Opening a pipe that has no writer can block, and /dev/zero never ends, so both must be refused
  // by kind before reading.
  for (const auto& c : cases) {
    std::string contents = "left over";
    EXPECT_EQ(ReadWholeFile(c.path, contents), c.readable) << c.path;
    EXPECT_EQ(contents, c.readable ? std::string("a\0b\r\n", 5) : std::string()) << c.path;
    const int fd = OpenRegularFile(c.path);
    EXPECT_EQ(fd >= 0, c.readable) << c.path;
    if (fd >= 0) close(fd);
  }
}

TEST_F(FileBytesTest, AnEmptyFileReadsAsNoBytes) {
  TempDir dir;
  std::string contents = "x";
  EXPECT_TRUE(ReadWholeFile(dir.Write("empty", ""), contents));
  EXPECT_EQ(contents, "");
}

}  // namespace
}  // namespace tessarin
