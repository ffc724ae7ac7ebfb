/*
 * Checks two ways of answering a program's messages and questions without a person at the screen.
 * One plays back answers queued beforehand and records what was asked; the other prints to streams
 * and settles questions by fixed defaults. Answers must be queued before the question comes,
 * because an unscripted one throws. The console tests print into temporary streams, then read them
 * back and close them, so the service must not print after that.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "services/consoleservices.h"
#include "services/scriptedservices.h"

namespace tessarin {
namespace {

// Everything written to a temporary stream; closes it.
std::string Drain(std::FILE* f) {
  // Writing left the position at the end, and C requires a repositioning or flush between writing
  // and reading a stream.
  std::rewind(f);
  std::string text;
  // The character is kept as an int so that the byte FF stays distinct from EOF.
  for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
  std::fclose(f);
  return text;
}

// The queued No must still be there for the second box, which shows that an OK-only message takes
// nothing from the queue.
TEST(ScriptedServices, RecordsMessagesAndPlaysBackAnswers) {
  ScriptedServices ui;
  ui.QueueAnswer(MsgAnswer::No);
  ui.QueueInput("typed");
  ui.QueueFile("/tmp/x.site");
  EXPECT_EQ(ui.MessageBox("note", MsgStyle::Exclamation), MsgAnswer::Ok);  // OK-only needs no answer
  EXPECT_EQ(ui.MessageBox("save?", MsgStyle::YesNoCancelQuestion), MsgAnswer::No);
  EXPECT_EQ(ui.InputBox("prompt", "title", "def"), "typed");
  EXPECT_EQ(ui.FileDialog("Site Files (*.site)|*.site", FileDialogMode::Save), "/tmp/x.site");
  ASSERT_EQ(ui.Messages().size(), 2u);
  EXPECT_EQ(ui.Messages()[0].style, MsgStyle::Exclamation);
  EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{"note", "save?"}));
  EXPECT_EQ(ui.FileDialogs()[0].mode, FileDialogMode::Save);
  EXPECT_EQ(ui.UnusedAnswers(), 0u);
}

TEST(ScriptedServices, UnscriptedQuestionsFailLoudly) {
  ScriptedServices ui;
  EXPECT_THROW(ui.MessageBox("sure?", MsgStyle::YesNoQuestion), UnscriptedQuestion);
  EXPECT_THROW(ui.InputBox("p", "t", "d"), UnscriptedQuestion);
  EXPECT_THROW(ui.FileDialog("f", FileDialogMode::Open), UnscriptedQuestion);
}

// The flag is handed over by reference and set from inside DoEvents, so it has to outlive the
// progress window.
TEST(ScriptedServices, CancelPressedAtTheScriptedEvent) {
  ScriptedServices ui;
  bool cancel = false;
  ui.CancelAtEvent(2);
  ui.ShowProgress("Tessarin - Generating", cancel);
  ui.DoEvents();
  EXPECT_FALSE(cancel);
  ui.DoEvents();
  EXPECT_TRUE(cancel);
  EXPECT_FALSE(ui.ProgressShown());  // Cancel closes the window
}

TEST(ConsoleServices, PrintsOneLinePerMessageAndTakesDefaults) {
  std::FILE* messages = std::tmpfile();
  std::FILE* progress = std::tmpfile();
  ConsoleServices ui(messages, progress);
  EXPECT_EQ(ui.MessageBox("first\r\nline", MsgStyle::Plain), MsgAnswer::Ok);
  // A question whose default is No gets No, while the others get Yes or Ok. An input box gives
  // empty text, not the default it was offered.
  EXPECT_EQ(ui.MessageBox("q", MsgStyle::YesNoQuestionDefaultNo), MsgAnswer::No);
  EXPECT_EQ(ui.MessageBox("q", MsgStyle::YesNoCancelQuestion), MsgAnswer::Yes);
  EXPECT_EQ(ui.MessageBox("q", MsgStyle::OkCancelQuestion), MsgAnswer::Ok);
  EXPECT_EQ(ui.InputBox("name?", "t", "default"), "");
  EXPECT_EQ(ui.FileDialog("f", FileDialogMode::Open), "");
  ui.ProgressText("Generating a.tpl");
  // Four message boxes and the input prompt make five; the file dialog and the progress text are
  // not counted.
  EXPECT_EQ(ui.MessagesShown(), 5);

  EXPECT_EQ(Drain(messages),
            "tessarin: first\\r\\nline\ntessarin: q\ntessarin: q\ntessarin: q\ntessarin: name?\n");
  EXPECT_EQ(Drain(progress), "Generating a.tpl\n");
}

// A backslash already in the text is not doubled, so a shown "\n" may be either a line break or
// those two characters. The text with a zero byte needs its length given, as a C string would end
// there.
TEST(ConsoleServices, ShowsControlCharactersEscapedSoEachTextStaysOneLine) {
  const std::pair<std::string, std::string> cases[] = {
      {"a\nb", "a\\nb"},
      {"a\r\nb", "a\\r\\nb"},
      {"tab\there", "tab\\there"},
      {std::string("nul\0end", 7), "nul\\x00end"},
      {"\x1B[31mred\x7F", "\\x1B[31mred\\x7F"},
      {"caf\xE9 \xC3\xA9 back\\slash ~", "caf\xE9 \xC3\xA9 back\\slash ~"},  // other bytes pass as they are
      {"\x01\x1F", "\\x01\\x1F"},
  };
  for (const auto& [text, shown] : cases) {
    std::FILE* messages = std::tmpfile();
    std::FILE* progress = std::tmpfile();
    ConsoleServices ui(messages, progress);
    ui.MessageBox("No object has the reference name " + text + ".", MsgStyle::Exclamation);
    ui.InputBox(text, "t", "");
    ui.ProgressText(text);
    EXPECT_EQ(Drain(messages),
              "tessarin: No object has the reference name " + shown + ".\ntessarin: " + shown + "\n");
    EXPECT_EQ(Drain(progress), shown + "\n");
  }
}

// Repeated breaks at the end all go, while one inside is escaped. A prompt of nothing but a break
// still prints its prefix and a line end.
TEST(ConsoleServices, ALineBreakEndingAPromptIsNoPartOfItsLine) {
  const std::pair<std::string, std::string> cases[] = {
      {"please enter a new reference\r\n", "please enter a new reference"},
      {"two\r\n\r\n", "two"},
      {"lone end\n", "lone end"},
      {"inside\r\nstays\r\n", "inside\\r\\nstays"},
      {"\r\n", ""},
  };
  for (const auto& [prompt, shown] : cases) {
    std::FILE* messages = std::tmpfile();
    ConsoleServices ui(messages, nullptr);
    EXPECT_EQ(ui.InputBox(prompt, "t", "d"), "");
    EXPECT_EQ(Drain(messages), "tessarin: " + shown + "\n");
  }
}

}  // namespace
}  // namespace tessarin
