// The command line: what each option sets, and the lines that are refused.
#include <gtest/gtest.h>

#include "app/options.hpp"

namespace {

// The braces are copied into a vector that lives as long as the call; the views in it point at
// string literals, which outlast it.
app::ParsedOptions parse(std::initializer_list<std::string_view> args) {
  const std::vector<std::string_view> list(args);
  return app::parseOptions(list);
}

// Both ways of giving a value are mixed in one line: `--script a.tweeko` as two arguments,
// `--shots=out` as one.
TEST(Options, EachOptionSetsItsValueInEitherForm) {
  const app::ParsedOptions parsed =
      parse({"--headless", "--script", "a.tweeko", "--shots=out", "--seed", "42", "--store=/tmp/p.sqlite3", "--mute",
             "--assets", "art"});
  // The values below are read only once the line is known to be accepted.
  ASSERT_EQ(parsed.error, "");
  const app::Options& o = parsed.options;
  EXPECT_TRUE(o.headless);
  EXPECT_TRUE(o.mute);
  EXPECT_EQ(o.script, std::filesystem::path("a.tweeko"));
  EXPECT_EQ(o.shots, std::filesystem::path("out"));
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.store, std::filesystem::path("/tmp/p.sqlite3"));
  EXPECT_EQ(o.assets, std::filesystem::path("art"));

  const app::Options window = parse({"--size", "800x600", "--fullscreen", "--record", "r.tweeko"}).options;
  EXPECT_EQ(window.windowWidth, 800);
  EXPECT_EQ(window.windowHeight, 600);
  EXPECT_TRUE(window.fullscreen);
  EXPECT_EQ(window.record, std::filesystem::path("r.tweeko"));
  EXPECT_EQ(parse({}).options.windowWidth, 1280);
  EXPECT_TRUE(parse({"--help"}).options.help);
  EXPECT_TRUE(parse({"--version"}).options.version);
  // Needs --headless beside it: the table below has --frames without it as a refused line.
  EXPECT_EQ(parse({"--headless", "--frames", "10"}).options.frames, 10);
  const app::Options reports = parse({"--report-startup", "--report-memory"}).options;
  EXPECT_TRUE(reports.reportStartup);
  EXPECT_TRUE(reports.reportMemory);
  EXPECT_FALSE(parse({}).options.reportStartup || parse({}).options.reportMemory);
  EXPECT_TRUE(parse({"--verbose"}).options.verbose);
  EXPECT_FALSE(parse({}).options.verbose) << "a normal run is quiet";
}

// A refused line and a piece of the message it must give.
struct BadLine {
  std::vector<std::string_view> args;
  const char* says;
};

class BadOptions : public testing::TestWithParam<BadLine> {};

// Looks for `says` anywhere in the message, so the rest of the wording may change. A line accepted
// by mistake has no such text and fails too.
TEST_P(BadOptions, AreRefusedWithAMessage) {
  const app::ParsedOptions parsed = app::parseOptions(GetParam().args);
  EXPECT_NE(parsed.error.find(GetParam().says), std::string::npos) << parsed.error;
}

// Some of these are near misses. -1 counts as the value of --seed, so the complaint is about the
// number and not about a missing value; a size fails on a lone number, on a side of zero and on
// one too large.
INSTANTIATE_TEST_SUITE_P(
    Lines, BadOptions,
    testing::Values(BadLine{{"--bogus"}, "unknown option \"--bogus\""}, BadLine{{"headless"}, "unknown option"},
                    BadLine{{"--seed"}, "--seed needs a value"}, BadLine{{"--seed", "-1"}, "--seed needs a whole"},
                    BadLine{{"--seed=seven"}, "--seed needs a whole"}, BadLine{{"--size", "800"}, "WIDTHxHEIGHT"},
                    BadLine{{"--size", "0x600"}, "WIDTHxHEIGHT"}, BadLine{{"--size", "99999x600"}, "WIDTHxHEIGHT"},
                    BadLine{{"--store="}, "--store needs a path"}, BadLine{{"--script"}, "--script needs a value"},
                    BadLine{{"--headless", "--record", "r"}, "--record"},
                    BadLine{{"--headless", "--frames", "5", "--script", "s"}, "--frames cannot go with --script"},
                    BadLine{{"--frames", "5"}, "--frames is for --headless"}));

}  // namespace
