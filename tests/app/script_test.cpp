// The script language as written: commands, targets, comments, quotes, and the errors with their
// line numbers.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "app/script.hpp"
#include "tests/app/frontend_support.hpp"

namespace {

using Kind = app::Command::Kind;

TEST(ScriptParsing, ReadsEveryCommandWithItsLineSkippingCommentsAndBlankLines) {
  const app::ParsedScript script = app::parseScript(
      "# a comment\n"
      "\n"
      "wait 1.5   # trailing comment\n"
      "frames 3\n"
      "tap Home/Episodes/BA\n"
      "drag Piece to @100,200.5 0.25\n"
      "touch-drag @1,2 to Place\n"
      "expect key \"Name with # and spaces\" = \"a value\"\n"
      "expect key Gone absent\n"
      "expect state Hero Walk\n"
      "expect music-volume 0.5\n"
      "queue touch 1 began @3,4\n"
      "shot after-tap\n");
  // An ASSERT, as the checks below index the commands and would read past the end of a shorter
  // list.
  ASSERT_FALSE(script.error) << script.error->message;
  ASSERT_EQ(script.commands.size(), 11u);
  const auto& c = script.commands;
  EXPECT_EQ(c[0].kind, Kind::Wait);
  EXPECT_EQ(c[0].line, 3);
  // The stored text is the command alone, without the trailing comment or the spaces before it.
  EXPECT_EQ(c[0].text, "wait 1.5");
  EXPECT_DOUBLE_EQ(c[0].seconds, 1.5);
  EXPECT_EQ(c[1].count, 3);
  EXPECT_EQ(c[2].target.kind, app::Target::Kind::Path);
  EXPECT_EQ(c[2].target.names, (std::vector<std::string>{"Home", "Episodes", "BA"}));
  EXPECT_EQ(c[3].to.kind, app::Target::Kind::Point);
  // Exact comparison works because 100 and 200.5 both have exact binary forms.
  EXPECT_EQ(c[3].to.point, (engine::Vec2{100.0f, 200.5f}));
  EXPECT_DOUBLE_EQ(c[3].seconds, 0.25);
  // This drag gives no duration, so the default is filled in; the one before it gives 0.25.
  EXPECT_DOUBLE_EQ(c[4].seconds, app::kDefaultDragSeconds);
  EXPECT_EQ(c[4].kind, Kind::TouchDrag);
  // Inside quotes a # does not start a comment and spaces do not split the word; the quotes
  // themselves are dropped.
  EXPECT_EQ(c[5].key, "Name with # and spaces");
  EXPECT_EQ(c[5].value, "a value");
  EXPECT_EQ(c[6].kind, Kind::ExpectKeyAbsent);
  EXPECT_EQ(c[7].kind, Kind::ExpectState);
  EXPECT_EQ(c[7].value, "Walk");
  EXPECT_FLOAT_EQ(c[8].number, 0.5f);
  EXPECT_EQ(c[9].event.kind, platform::InputEvent::Kind::Touch);
  EXPECT_EQ(c[9].event.fingerId, 1);
  EXPECT_EQ(c[10].value, "after-tap");
}

// A script, the line its error must name, counted from 1, and a fragment of the message. Only a
// fragment is compared, so the rest of the wording may change.
struct BadScript {
  const char* text;
  int line;
  const char* says;
};

class ScriptErrors : public testing::TestWithParam<BadScript> {};

TEST_P(ScriptErrors, NameTheirLine) {
  const app::ParsedScript script = app::parseScript(GetParam().text);
  // The lines below dereference the error, so the test stops here if the script was accepted.
  ASSERT_TRUE(script.error);
  EXPECT_EQ(script.error->line, GetParam().line);
  EXPECT_NE(script.error->message.find(GetParam().says), std::string::npos) << script.error->message;
}

// The first two cases have their fault after other lines, to show that good commands, comments and
// blank lines all count. Among the limits, 1e12 seconds is far beyond a day's 86,400, and A//B has
// an empty name in its path. A shot's name may hold no slash, which keeps the picture in the shots
// folder.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptErrors,
    testing::Values(BadScript{"wait 1\njump Home\n", 2, "unknown command \"jump\""},
                    BadScript{"# only a comment\n\nwait soon\n", 3, "seconds"},
                    BadScript{"wait -1\n", 1, "seconds from 0 up"}, BadScript{"wait 1e12\n", 1, "up to a day"},
                    BadScript{"frames 1.5\n", 1, "number of frames"},
                    BadScript{"tap\n", 1, "one target"}, BadScript{"tap A B\n", 1, "one target"},
                    BadScript{"tap A//B\n", 1, "is not a target"}, BadScript{"tap @12\n", 1, "is not a target"},
                    BadScript{"drag A B\n", 1, "TARGET to TARGET"}, BadScript{"drag A onto B\n", 1, "\"to\""},
                    BadScript{"drag A to B -2\n", 1, "duration"}, BadScript{"expect key K V\n", 1, "key KEY = VALUE"},
                    BadScript{"expect weather sunny\n", 1, "key, scene"},
                    BadScript{"expect inactive @1,2\n", 1, "not a point"},
                    BadScript{"expect music-volume loud\n", 1, "volume"}, BadScript{"shot ../escape\n", 1, "plain name"},
                    BadScript{"shot a/b\n", 1, "plain name"}, BadScript{"release now\n", 1, "nothing more"},
                    BadScript{"tap \"Open\n", 1, "quote"}, BadScript{"queue touch x began @1,2\n", 1, "finger"},
                    BadScript{"queue pointer-down Home\n", 1, "point"}));

// A line too long to be a command is refused, and no message quotes more than the start of a
// line or of a word, however long it is.
TEST(ScriptErrors, HugeLinesAndWordsAreRefusedAndQuotedShort) {
  const std::string huge(10'000'000, 'x');
  const std::string longWord(5'000, 'y');
  // Only the first is over the limit of 4096. The second has 4 + 4000 + 2 = 4006 characters, so it
  // gets as far as the target check, and the third is refused as an unknown command of 4000
  // letters.
  const std::string cases[] = {huge, "tap " + std::string(4'000, 'z') + "//", longWord.substr(0, 4'000)};
  for (const std::string& line : cases) {
    const app::ParsedScript script = app::parseScript("wait 1\n" + line + "\n");
    ASSERT_TRUE(script.error);
    EXPECT_EQ(script.error->line, 2);
    // The 3 leaves room for the dots that mark a cut; the 80 below leaves room for the message's
    // own words.
    EXPECT_LE(script.error->text.size(), app::kQuotedCharacters + 3);
    EXPECT_LE(script.error->message.size(), app::kQuotedCharacters + 80) << script.error->message;
  }
  EXPECT_NE(app::parseScript(huge).error->message.find("longer than 4096"), std::string::npos);
  // The accented letter takes two bytes, the 80th and 81st of the text. The excerpt stops at 79
  // and drops the letter whole, since half of it would be invalid UTF-8.
  EXPECT_EQ(app::excerpt(std::string(79, 'a') + "\xc3\xa9tait"), std::string(79, 'a') + "...")
      << "a character is never cut in two";
}

// Only a regular text file of a sane size is read as a script; anything else says why at once.
TEST(ScriptFiles, OnlyARegularTextFileOfASaneSizeIsRead) {
  const frontend_test::TemporaryFolder folder{"scripts"};
  // The stream is a temporary, closed at the end of its statement, so the file is complete before
  // its path is returned to the table below.
  const auto write = [&](const char* name, const std::string& bytes) {
    std::ofstream(folder.path() / name, std::ios::binary) << bytes;
    return folder.path() / name;
  };
  const std::filesystem::path pipe = folder.path() / "pipe";
  // Opening a pipe for reading normally waits for a writer, and none ever comes here. A reader
  // that opened it that way would hang the test instead of failing it.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // /dev/zero never ends, so reading to the end is no way to measure it. The big file is one byte
  // over the limit. The binary one passes its length, 7 + 3 = 10, because a string built from the
  // literal alone would stop at the first zero byte.
  const struct {
    std::filesystem::path file;
    const char* says;
  } refused[] = {
      {"/dev/zero", "not a regular file"},
      {folder.path(), "folder"},
      {pipe, "not a regular file"},
      {folder.path() / "missing.tweeko", "No such file"},
      {write("big.tweeko", std::string(app::kLargestScriptBytes + 1, '#')), "larger than"},
      {write("binary.tweeko", std::string("wait 1\n\0\0\0", 10)), "not text"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.file.string());
    const app::ScriptFile read = app::readScriptFile(c.file);
    EXPECT_FALSE(read.text);
    EXPECT_NE(read.problem.find(c.says), std::string::npos) << read.problem;
  }
  // The counterpart to the refusals: an ordinary file comes back byte for byte, with its final
  // newline.
  const app::ScriptFile script = app::readScriptFile(write("good.tweeko", "frames 1\n"));
  EXPECT_EQ(script.text, "frames 1\n");
}

}  // namespace
