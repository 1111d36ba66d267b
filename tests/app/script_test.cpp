// The script language as written: commands, targets, comments, quotes, and the errors with their
// line numbers.
#include <gtest/gtest.h>

#include "app/script.hpp"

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
  ASSERT_FALSE(script.error) << script.error->message;
  ASSERT_EQ(script.commands.size(), 11u);
  const auto& c = script.commands;
  EXPECT_EQ(c[0].kind, Kind::Wait);
  EXPECT_EQ(c[0].line, 3);
  EXPECT_EQ(c[0].text, "wait 1.5");
  EXPECT_DOUBLE_EQ(c[0].seconds, 1.5);
  EXPECT_EQ(c[1].count, 3);
  EXPECT_EQ(c[2].target.kind, app::Target::Kind::Path);
  EXPECT_EQ(c[2].target.names, (std::vector<std::string>{"Home", "Episodes", "BA"}));
  EXPECT_EQ(c[3].to.kind, app::Target::Kind::Point);
  EXPECT_EQ(c[3].to.point, (engine::Vec2{100.0f, 200.5f}));
  EXPECT_DOUBLE_EQ(c[3].seconds, 0.25);
  EXPECT_DOUBLE_EQ(c[4].seconds, app::kDefaultDragSeconds);
  EXPECT_EQ(c[4].kind, Kind::TouchDrag);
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

struct BadScript {
  const char* text;
  int line;
  const char* says;
};

class ScriptErrors : public testing::TestWithParam<BadScript> {};

TEST_P(ScriptErrors, NameTheirLine) {
  const app::ParsedScript script = app::parseScript(GetParam().text);
  ASSERT_TRUE(script.error);
  EXPECT_EQ(script.error->line, GetParam().line);
  EXPECT_NE(script.error->message.find(GetParam().says), std::string::npos) << script.error->message;
}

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

}  // namespace
