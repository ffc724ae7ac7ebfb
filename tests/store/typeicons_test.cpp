/*
 * Checks how icon files for types are accepted or refused, using a program directory built anew
 * for each test. The fixture puts one good picture and one broken file in that directory, and two
 * good pictures in a folder beside it. The tests pass the directory to the checks and read back an
 * optional message: none means the icon is accepted, otherwise its text and style are compared.
 */
#include "store/typeicons.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/bmp.h"
#include "support/tempdir.h"

namespace tessarin {
namespace {

using testing_support::BmpBytes;
using testing_support::TempDir;

class TypeIcons : public ::testing::Test {
 protected:
  TypeIcons() {
    app = dir.Path("app");
    std::filesystem::create_directories(app);
    dir.Write("app/page.bmp", BmpBytes(4, 4));
    dir.Write("app/broken.bmp", "not a picture");
    // Same name as a picture in app but a different file, so a choice made here can be matched by
    // name; other.bmp has no such twin.
    dir.Write("elsewhere/page.bmp", BmpBytes(2, 2));
    dir.Write("elsewhere/other.bmp", BmpBytes(2, 2));
  }
  TempDir dir;
  std::string app;
};

TEST_F(TypeIcons, TheDefaultIconIsCheckedForBeingThereAndBeingAPicture) {
  const auto missing = CheckDefaultIcon(app);
  ASSERT_TRUE(missing.has_value());
  EXPECT_EQ(missing->text, "The file " + app +
                               "/Default.bmp is missing. You will need to re-install this to edit the types");
  EXPECT_EQ(missing->style, MsgStyle::Critical);

  // The file now exists and begins like a bitmap, so neither presence nor the first two letters
  // may be enough; the answer must change from missing to corrupt.
  dir.Write("app/Default.bmp", "BM but no more");
  const auto corrupt = CheckDefaultIcon(app);
  ASSERT_TRUE(corrupt.has_value());
  EXPECT_EQ(corrupt->text,
            "Could not load the file " + app +
                "/Default.bmp. It may be corrupt. You will need to re-install this to edit the types");
  EXPECT_EQ(corrupt->style, MsgStyle::Critical);

  dir.Write("app/Default.bmp", BmpBytes(1, 1));
  EXPECT_FALSE(CheckDefaultIcon(app).has_value());
}

TEST_F(TypeIcons, ASelectedTypesIconMustBeAPictureInTheProgramsDirectory) {
  EXPECT_FALSE(CheckTypeIcon(app, "page.bmp").has_value());
  // Page.bmp differs from the existing page.bmp in case alone, so this row needs a case-sensitive
  // file system to be refused.
  for (const char* bad : {"broken.bmp", "absent.bmp", "Page.bmp", ""}) {
    SCOPED_TRACE(bad);
    const auto refusal = CheckTypeIcon(app, bad);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->text, std::string("Could not find ") + bad);
    EXPECT_EQ(refusal->style, MsgStyle::Plain);
  }
}

TEST_F(TypeIcons, AChosenIconIsStoredByItsNameOnlyWhenThatNameIsAPictureInTheProgramsDirectory) {
  struct Case {
    std::string chosen;
    std::string iconFile;
    bool showPicture;
    std::string message;
    MsgStyle style;
  };
  const std::string elsewhere = dir.Path("elsewhere");
  // The second row is accepted although the chosen file lies elsewhere, because app holds a
  // picture called page.bmp. The fourth has no namesake in app, so the name falls back to
  // default.bmp, whereas the broken file in the third leaves no name.
  const Case cases[] = {
      {app + "/page.bmp", "page.bmp", true, "", MsgStyle::Plain},
      {elsewhere + "/page.bmp", "page.bmp", true, "", MsgStyle::Plain},
      {app + "/broken.bmp", "", false, app + "/broken.bmp is not a valid icon file", MsgStyle::Plain},
      {elsewhere + "/other.bmp", "default.bmp", false,
       "Icons must be in the same directory as the executable. This icon is not in " + app,
       MsgStyle::Exclamation},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    const IconChoice choice = ChooseIcon(app, c.chosen);
    EXPECT_EQ(choice.iconFile, c.iconFile);
    EXPECT_EQ(choice.showPicture, c.showPicture);
    EXPECT_EQ(choice.message ? choice.message->text : "", c.message);
    // Rows that expect no message still carry a style, which is just a filler and is not compared.
    if (choice.message) {
      EXPECT_EQ(choice.message->style, c.style);
    }
  }
}

}  // namespace
}  // namespace tessarin
