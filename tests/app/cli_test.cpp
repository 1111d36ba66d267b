// The tweeko program itself, started as a person or a CI job starts it: exit statuses, messages
// and a script run headless against a store file, twice with the same outcome.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>
#include <vector>

#include "tests/app/frontend_support.hpp"

namespace {

using namespace frontend_test;

// The status stays -1 if the program could not be started or did not exit normally, so it matches
// none of the exit statuses the tests expect.
struct Outcome {
  int status = -1;
  std::string output;  // standard output and error together
};

// Starts the program itself (no shell between), its output and errors read through one pipe.
Outcome tweeko(const std::string& arguments) {
  // The arguments are split at white space with no quoting, so a path that contains a space would
  // reach the program as two words.
  std::vector<std::string> words{TWEEKO_EXECUTABLE, "--demo"};
  std::istringstream split(arguments);
  for (std::string word; split >> word;) words.push_back(word);
  // The pointers are taken only after the last word is in: a growing vector moves its strings and
  // would leave earlier pointers dangling. posix_spawn needs the closing null.
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  Outcome outcome;
  int ends[2] = {-1, -1};
  if (::pipe(ends) != 0) return outcome;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDERR_FILENO);
  // The child has no use for the reading end; it keeps only the writing side, through its output
  // and error streams.
  posix_spawn_file_actions_addclose(&actions, ends[0]);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(ends[1]);
  std::array<char, 4096> buffer{};
  // Reading to the end comes before waitpid, because a child that fills the pipe would block while
  // the parent waited for it. The end arrives only because the parent has closed its own writing
  // end above.
  for (ssize_t got = 0; (got = ::read(ends[0], buffer.data(), buffer.size())) > 0;) {
    outcome.output.append(buffer.data(), static_cast<std::size_t>(got));
  }
  ::close(ends[0]);
  int raw = 0;
  // A failed spawn leaves no child to wait for, so the first condition must come first. A child
  // ended by a signal has no exit status and keeps the -1.
  if (spawned == 0 && ::waitpid(child, &raw, 0) == child && WIFEXITED(raw)) outcome.status = WEXITSTATUS(raw);
  return outcome;
}

class Program : public testing::Test {
protected:
  TemporaryFolder folder{"cli"};

  // Each call overwrites the same file, so a script must be run before the next one is written.
  // The returned path stays valid for repeated runs of the same text.
  std::string script(const std::string& text) {
    const auto file = folder.path() / "run.tweeko";
    // The temporary stream closes at the end of this statement, so the text is complete on disk
    // before the program opens it.
    std::ofstream(file) << text;
    return file.string();
  }
};

TEST_F(Program, HelpVersionAndBadOptions) {
  const Outcome help = tweeko("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("--script FILE"), std::string::npos);
  EXPECT_EQ(tweeko("--version").status, 0);
  const Outcome bad = tweeko("--headless --wobble");
  // Status 2 stands for a command line or script that cannot be run, as opposed to 1 for an
  // expectation that was not met.
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.output.find("unknown option \"--wobble\""), std::string::npos) << bad.output;
  EXPECT_EQ(tweeko("--headless --seed many").status, 2);
}

TEST_F(Program, AScriptsOutcomeIsItsExitStatus) {
  // The store lies in the test's own folder, so the tap count starts from nothing and the first
  // run finds exactly 1.
  const std::string store = (folder.path() / "progress.sqlite3").string();
  const std::string passing = script("frames 2\ntap Star\nexpect key DemoTaps = 1\nshot star\n");
  const Outcome passed = tweeko("--headless --store " + store + " --shots " + folder.path().string() + " --script " + passing);
  EXPECT_EQ(passed.status, 0) << passed.output;
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "star.png"));

  // The same script on the same store: the taps add up, so the expectation now fails at its line.
  const Outcome again = tweeko("--headless --store " + store + " --shots " + folder.path().string() + " --script " + passing);
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.output.find("script line 3: expect key DemoTaps = 1: unmet: it holds 2 (an integer)"),
            std::string::npos)
      << again.output;

  const Outcome unknown = tweeko("--headless --script " + script("wait 0.1\n\nfly Star\n"));
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.output.find("script line 3: fly Star: unknown command \"fly\""), std::string::npos) << unknown.output;
  const Outcome target = tweeko("--headless --script " + script("tap Moon\n"));
  EXPECT_EQ(target.status, 2);
  EXPECT_NE(target.output.find("script line 1: tap Moon: no active object is Moon"), std::string::npos);
  EXPECT_EQ(tweeko("--headless --script " + (folder.path() / "missing.tweeko").string()).status, 2);
  // Neither is a usable script file: /dev/zero never ends, so reading it whole would never finish,
  // and the other path is a folder.
  for (const std::string& file : {std::string("/dev/zero"), folder.path().string()}) {
    const Outcome refused = tweeko("--headless --script " + file);
    EXPECT_EQ(refused.status, 2) << file;
    EXPECT_NE(refused.output.find("cannot be run"), std::string::npos) << refused.output;
  }
  // The unknown command is 100,000 characters long, so an output under 1000 shows that the message
  // shortens it.
  const Outcome huge = tweeko("--headless --script " + script("frames 1\n" + std::string(100'000, 'q') + "\n"));
  EXPECT_EQ(huge.status, 2);
  EXPECT_LT(huge.output.size(), 1000u) << "the line is quoted short, once";
}

// The figures the benchmarks read off the program: when the first frame was presented, and what
// the run decoded.
TEST_F(Program, ReportsTheFirstPresentedFrameAndTheBytesItDecoded) {
  // This run asks for memory figures but no startup report or shot, so none of its three headless
  // frames needs a picture decoded.
  const Outcome plain = tweeko("--headless --frames 3 --report-memory");
  EXPECT_EQ(plain.status, 0) << plain.output;
  EXPECT_EQ(plain.output.find("first frame presented"), std::string::npos) << "only when asked";
  EXPECT_NE(plain.output.find("decoded at most 0 bytes of pictures, 0 of video"), std::string::npos)
      << "nothing was drawn: " << plain.output;

  const Outcome started = tweeko("--headless --frames 3 --report-startup --report-memory");
  EXPECT_EQ(started.status, 0) << started.output;
  const std::string line = "tweeko: first frame presented, ";
  // The position is kept so that the next search starts behind this line and finds only a second
  // report.
  const std::size_t presented = started.output.find(line);
  ASSERT_NE(presented, std::string::npos) << started.output;
  EXPECT_EQ(started.output.find(line, presented + line.size()), std::string::npos) << "once only";
  EXPECT_LT(presented, started.output.find("ran 3 frames headless")) << "as soon as it is presented";
  EXPECT_EQ(started.output.find("decoded at most 0 bytes of pictures"), std::string::npos)
      << "the first frame was drawn off screen: " << started.output;

  const Outcome video = tweeko("--headless --report-memory --shots " + folder.path().string() + " --script " +
                               script("frames 2\ntap VideoButton\nwait 0.5\nshot playing\n"));
  EXPECT_EQ(video.status, 0) << video.output;
  // The leading comma and space tie the match to the whole number: a figure such as 120 would not
  // match, though it ends in 0.
  EXPECT_EQ(video.output.find(", 0 of video"), std::string::npos) << "a video picture was drawn: " << video.output;
}

// Before any window: one line that says where the game looked and how to fix it.
TEST_F(Program, AMissingOrIncompleteAssetsFolderIsRefusedInOneLine) {
  // The first place is a folder that exists but holds a single picture, the second does not exist
  // at all. Both must give the same status and one line that quotes the place.
  std::filesystem::create_directories(folder.path() / "art");
  std::ofstream(folder.path() / "art" / "one.svg") << "<svg/>";
  for (const std::string& place : {folder.path().string(), (folder.path() / "nowhere").string()}) {
    const Outcome run = tweeko("--assets " + place + " --script " + script("frames 1\n"));
    EXPECT_EQ(run.status, 3) << run.output;
    // Counting line ends catches a second message as well as a missing one.
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    EXPECT_NE(run.output.find("\"" + place + "\""), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("--assets DIR"), std::string::npos) << run.output;
  }
}

}  // namespace
