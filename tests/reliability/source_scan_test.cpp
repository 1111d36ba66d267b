// The game's sources start no shell and open no network connection of their own: a link reaches
// the browser as one argument, never through a command line, and the progress stays on the device.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

bool isSourceFile(const fs::path& file) {
  const std::string extension = file.extension().string();
  return extension == ".cpp" || extension == ".hpp" || extension == ".h" || extension == ".c" || extension == ".cc";
}

// The project's own sources: everything but build output and version-control data.
std::vector<fs::path> projectSources() {
  std::vector<fs::path> sources;
  const fs::path root = TWEEKO_SOURCE_DIR;
  for (auto entry = fs::recursive_directory_iterator(root); entry != fs::recursive_directory_iterator(); ++entry) {
    const std::string name = entry->path().filename().string();
    if (entry->is_directory() && (name == "build" || name.starts_with("."))) {
      entry.disable_recursion_pending();
      continue;
    }
    if (entry->is_regular_file() && isSourceFile(entry->path())) sources.push_back(entry->path());
  }
  return sources;
}

// The code of a source file with its comments blanked out (strings and characters kept), so that
// a comment may name what the code must never do.
std::string codeOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::string code;
  code.reserve(text.size());
  enum class In { Code, LineComment, BlockComment, Quoted } state = In::Code;
  char quote = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    switch (state) {
      case In::Code:
        if (c == '/' && next == '/') {
          state = In::LineComment;
        } else if (c == '/' && next == '*') {
          state = In::BlockComment;
          ++i;
        } else {
          if (c == '"' || c == '\'') {
            state = In::Quoted;
            quote = c;
          }
          code += c;
        }
        break;
      case In::LineComment:
        if (c == '\n') {
          state = In::Code;
          code += c;
        }
        break;
      case In::BlockComment:
        if (c == '*' && next == '/') {
          state = In::Code;
          ++i;
        }
        break;
      case In::Quoted:
        code += c;
        if (c == '\\') {
          code += next;
          ++i;
        } else if (c == quote) {
          state = In::Code;
        }
        break;
    }
  }
  return code;
}

// Every place in the project's code where one of these calls is made, as "file: match".
std::vector<std::string> callsOf(const std::string& names) {
  // A call of a free function (not of a member of that name): no letter, digit, '_', '.' or '>'
  // right before it.
  const std::regex call("(^|[^A-Za-z0-9_.>])(" + names + ")\\s*\\(");
  std::vector<std::string> found;
  for (const fs::path& file : projectSources()) {
    const std::string code = codeOf(file);
    for (auto match = std::sregex_iterator(code.begin(), code.end(), call); match != std::sregex_iterator(); ++match) {
      found.push_back(fs::relative(file, TWEEKO_SOURCE_DIR).string() + ": " + (*match)[2].str());
    }
  }
  return found;
}

TEST(SourceScan, TheScanSeesTheProjectsSources) {
  EXPECT_GT(projectSources().size(), 50u);
  EXPECT_FALSE(callsOf("codeOf").empty()) << "the scan would miss a call it looks for";
}

TEST(SourceScan, NothingStartsAShell) {
  const std::vector<std::string> found = callsOf("system|popen|_popen|_wpopen|wordexp");
  EXPECT_TRUE(found.empty()) << found.front();
}

TEST(SourceScan, NothingOpensANetworkConnection) {
  const std::vector<std::string> found = callsOf("socket|connect|getaddrinfo|gethostbyname|curl_easy_init");
  EXPECT_TRUE(found.empty()) << found.front();
}

}  // namespace
