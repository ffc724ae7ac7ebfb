/*
 * Feeds each of the two listing parsers one fixed reply and compares the whole result in order, so
 * a wrongly kept entry fails as surely as a lost one. An expected entry holds the name, whether it
 * is a folder, and the size.
 */
#include "ftp/ftplisting.h"

#include <gtest/gtest.h>

namespace tessarin {
namespace {

// Listings as servers send them, with entries that name anything but a plain part left out.
TEST(FtpListing, MlsdAndLongListingsGiveFilesAndFoldersOnly) {
  // The type fact counts in other letter cases too, as Type=Dir shows. A folder without a size
  // gets 0, while a file whose size is missing or negative is dropped.
  EXPECT_EQ(ParseMlsd("type=cdir;modify=20270101000000; .\r\n"
                      "type=pdir;modify=20270101000000; ..\r\n"
                      "type=file;size=12;modify=20270101000000; index.htm\r\n"
                      "Type=Dir;Modify=20270101000000; news dir\r\n"
                      "type=file;size=3; caf\xE9 menu.gif\r\n"
                      "type=file;size=1; ../x\r\n"
                      "type=file;size=1; a/b\r\n"
                      "type=file;size=1; bad\x01name\r\n"
                      "type=OS.unix=symlink;size=9; link\r\n"
                      "type=file; nosize\r\n"
                      "type=file;size=-1; negative\r\n"),
            (std::vector<ListingEntry>{
                {"index.htm", false, 12}, {"news dir", true, 0}, {"caf\xE9 menu.gif", false, 3}}));
  // Here a folder keeps its listed size, 4096. The name runs to the end of the line, so both
  // blanks in "two  blanks.gif" survive.
  EXPECT_EQ(ParseLongListing("drwxr-xr-x    2 web  web      4096 Jan  3 02:00 .\n"
                             "drwxr-xr-x    2 web  web      4096 Jan  3 02:00 ..\n"
                             "-rw-r--r--    1 web  web        12 Jan  3 02:00 index.htm\n"
                             "drwxr-xr-x    2 web  web      4096 Dec 31  2026 news dir\n"
                             "-rw-r--r--    1 web  web         3 Jan  3 02:00 two  blanks.gif\n"
                             "lrwxrwxrwx    1 web  web         9 Jan  3 02:00 link -> /etc\n"
                             "-rw-r--r--    1 web  web         1 Jan  3 02:00 ../x\n"
                             "-rw-r--r--    1 web  web       big Jan  3 02:00 odd\n"
                             "total 12\n"),
            (std::vector<ListingEntry>{
                {"index.htm", false, 12}, {"news dir", true, 4096}, {"two  blanks.gif", false, 3}}));
}

}  // namespace
}  // namespace tessarin
