// A whole editing session as a user types it, in a real terminal.
#include <gtest/gtest.h>

#include <string>

#include "e2e_support.h"

using namespace std::chrono_literals;

namespace {

// The blanks on both sides pin the whole number: " 1 " cannot match a box that shows 10. A failed
// ASSERT leaves only this helper, so the calling test runs on after the failure.
void expectBox(PtySession& session, const std::string& number) {
  ASSERT_TRUE(session.waitForText(18, 38, " " + number + " ")) << session.screenText();
}

}  // namespace

TEST(EditingSession, MovesPagesGoToMaterialsHelpAndQuit) {
  TempDirectory directory;
  PtySession session(editorIn(directory.path()));
  expectStartUpScreen(session);
  EXPECT_EQ(session.attribute(2, 5), 0x20);

  session.sendKeys({Key::Right});
  expectBox(session, "1");
  session.sendKeys({Key::Right});
  expectBox(session, "2");
  session.sendKeys({Key::Down});
  expectBox(session, "10");
  EXPECT_EQ(session.attribute(2, 5), 0x07) << "the highlight left tile 0";
  EXPECT_EQ(session.attribute(3, 25), 0x20);

  session.send("3");
  ASSERT_TRUE(session.waitForText(3, 25, "wood  ")) << session.screenText();
  ASSERT_TRUE(session.waitForQuiet(50ms));
  EXPECT_EQ(session.attribute(3, 25), 0x20) << "the highlight is back on the written tile";
  EXPECT_EQ(readFile(directory.path() / "surface.dat").size(), 11u);

  session.send(" ");
  ASSERT_TRUE(session.waitForText(20, 33, "Advance Mode: ON ")) << session.screenText();
  session.send("5");
  expectBox(session, "11");
  session.send("6");
  expectBox(session, "12");
  EXPECT_EQ(session.text(3, 25, 6), "water ");
  EXPECT_EQ(session.text(3, 35, 6), "dirt  ");

  session.sendKeys({Key::PageDown});
  expectBox(session, std::to_string(kTilesPerPage + 12));
  EXPECT_EQ(session.text(2, 1, 4), tileLabel(kTilesPerPage));

  // The go-to prompt, with an edited line: "1", Home, Insert, "2" reads 21.
  session.send("g");
  ASSERT_TRUE(session.waitForText(20, 3, " Go to ART file? ")) << session.screenText();
  session.send("1");
  ASSERT_TRUE(session.waitForText(20, 20, "1"));
  session.sendKeys({Key::Home});
  ASSERT_TRUE(session.waitForQuiet(50ms));
  session.sendKeys({Key::Insert});
  ASSERT_TRUE(session.waitForQuiet(50ms));
  session.send("2");
  ASSERT_TRUE(session.waitForText(20, 20, "21")) << session.screenText();
  session.sendKeys({Key::Enter});
  const int archive21 = 21 * kTilesPerArchive;
  ASSERT_TRUE(session.waitForText(2, 1, tileLabel(archive21))) << session.screenText();
  expectBox(session, std::to_string(archive21 + 12));
  EXPECT_EQ(session.text(20, 12, 4), " 21 ");

  session.send("]");
  expectBox(session, std::to_string(archive21 + 13));
  EXPECT_EQ(session.text(3, 45, 6), "lava  ");

  session.sendKeys({Key::F1});
  ASSERT_TRUE(session.waitForText(5, 1, "       [~] = none         [8] = snow"))
      << session.screenText();
  // The frame may reach the terminal in more than one read: the rest of it is awaited too.
  ASSERT_TRUE(session.waitForQuiet(50ms));
  EXPECT_EQ(session.attribute(2, 1), 0x20);
  EXPECT_EQ(session.attribute(17, 80), 0x20);
  EXPECT_EQ(session.rowText(13), "                                                 [ESC] = quit");
  // Escape only closes the help screen.
  session.sendKeys({Key::Escape});
  ASSERT_TRUE(session.waitForText(2, 1, tileLabel(archive21))) << session.screenText();
  EXPECT_FALSE(session.waitForExit(200ms));

  session.send(" ");
  ASSERT_TRUE(session.waitForText(20, 33, "Advance Mode: OFF")) << session.screenText();
  session.sendKeys({Key::Escape});
  auto end = session.waitForExit();
  ASSERT_TRUE(end) << session.screenText();
  EXPECT_EQ(*end, ProcessEnd::exited(0));

  EXPECT_EQ(session.rowText(1), "");
  EXPECT_EQ(session.rowText(2).size(), 78u);
  EXPECT_EQ(session.rowText(3), std::string(80, '_'));
  EXPECT_EQ(session.rowText(4), "");
  EXPECT_EQ(session.cursorRow(), 5);
  EXPECT_EQ(session.cursorColumn(), 1);
  EXPECT_TRUE(session.cursorVisible());
  EXPECT_FALSE(session.inRawMode());
  EXPECT_TRUE(session.echoOn());

  std::vector<unsigned char> expected(archive21 + 13);
  expected[10] = 5;
  expected[11] = 6;
  expected[archive21 + 12] = 14;
  EXPECT_EQ(readFile(directory.path() / "surface.dat"), expected);
}

TEST(EditingSession, RedirectedInputPlaysTheSameKeysAndEndsWithStatusZero) {
  TempDirectory directory;
  writeFile(directory.path() / "keys", "3 56g21\r]");
  SessionOptions options = editorIn(directory.path());
  options.standardInput = directory.path() / "keys";
  PtySession session(options);
  auto end = session.waitForExit();
  ASSERT_TRUE(end) << session.screenText();
  EXPECT_EQ(*end, ProcessEnd::exited(0));

  // Archive 21 is page 42.
  const int archive21 = 21 * kTilesPerArchive;
  std::vector<unsigned char> expected(archive21 + 3);
  expected[0] = 5;
  expected[1] = 6;
  expected[archive21 + 2] = 14;
  EXPECT_EQ(readFile(directory.path() / "surface.dat"), expected);
  // The last frame stays on the terminal, with the cursor past the written tile.
  EXPECT_EQ(session.text(2, 1, 4), tileLabel(archive21));
  EXPECT_EQ(session.text(18, 38, 6), " " + std::to_string(archive21 + 3) + " ");
  EXPECT_FALSE(session.inRawMode());
}

TEST(EditingSession, CtrlCAtThePromptWritesBreakBehindTheTypedText) {
  TempDirectory directory;
  PtySession session(editorIn(directory.path()));
  expectStartUpScreen(session);
  session.send("g");
  ASSERT_TRUE(session.waitForText(20, 3, " Go to ART file? "));
  session.send("12");
  ASSERT_TRUE(session.waitForText(20, 20, "12"));
  session.send("\x03");
  ASSERT_TRUE(session.waitForText(20, 20, "12*Break*")) << session.screenText();
  ASSERT_TRUE(session.waitForText(21, 1, "Hit any key to return to system"))
      << session.screenText();
  ASSERT_TRUE(typeInThePauseAndAwaitTheKeyWait(session));
  session.send("x");
  auto end = session.waitForExit();
  ASSERT_TRUE(end);
  EXPECT_EQ(*end, ProcessEnd::exited(0));
  EXPECT_EQ(session.text(20, 20, 9), "12*Break*");
  EXPECT_FALSE(session.inRawMode());
  EXPECT_TRUE(session.cursorVisible());
}

// Build tools replace a file by renaming a new one over it: the edits go on in the new file.
TEST(EditingSession, AFileRenamedOverSurfaceDatTakesTheNextKeysByte) {
  TempDirectory directory;
  const auto file = directory.path() / "surface.dat";
  writeFile(file, std::string(4, '\x02'));
  PtySession session(editorIn(directory.path()));
  expectStartUpScreen(session);
  EXPECT_EQ(session.text(2, 5, 6), "metal ");

  writeFile(directory.path() / "new.dat", std::string(4, '\x09'));
  std::filesystem::rename(directory.path() / "new.dat", file);
  session.sendKeys({Key::Right});
  expectBox(session, "1");
  session.send("3");
  ASSERT_TRUE(session.waitForText(2, 15, "wood  ")) << session.screenText();
  ASSERT_TRUE(session.waitForQuiet(50ms));
  EXPECT_EQ(readFile(file), (std::vector<unsigned char>{9, 3, 9, 9}));

  session.sendKeys({Key::PageDown});
  ASSERT_TRUE(session.waitForText(2, 1, tileLabel(kTilesPerPage))) << session.screenText();
  session.sendKeys({Key::PageUp});
  ASSERT_TRUE(session.waitForText(2, 1, "   0")) << session.screenText();
  EXPECT_TRUE(session.waitForText(2, 5, "ice   ")) << "the page shows the new file";
}

// Alt with a material key is a key outside the reported set: no material is written.
TEST(EditingSession, AltWithAMaterialKeyLeavesTheFileAlone) {
  TempDirectory directory;
  writeFile(directory.path() / "surface.dat", std::vector<unsigned char>{5});
  PtySession session(editorIn(directory.path()));
  expectStartUpScreen(session);
  // A terminal sends Alt with a key as Escape followed by that key. Taken apart, the first pair
  // would quit the editor.
  session.send("\x1b]\x1b`");
  // Keys are handled in order, so box 1 shows that the Alt keys were already consumed and the file
  // can be checked.
  session.sendKeys({Key::Right});
  ASSERT_TRUE(session.waitForText(18, 38, " 1 ")) << session.screenText();
  EXPECT_EQ(session.text(2, 5, 6), "water ");
  EXPECT_EQ(readFile(directory.path() / "surface.dat"), std::vector<unsigned char>{5});
}
