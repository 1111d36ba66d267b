/*
 * Turns the text of a link list into hosts and link buttons, and keeps one list for the run.
 * Parsing walks the text once, collecting hosts and setting link lines aside, then turns each line
 * set aside into a button or a debug line. The kept list is filled by an explicit load or, failing
 * that, by the first request for it. Loading also hands the hosts to the engine's link check, so
 * both steps belong together.
 */
#include "shell/link_list.hpp"

#include <fmt/format.h>

#include <array>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/link_filter.hpp"
#include "engine/log.hpp"

namespace shell {
namespace {

constexpr std::string_view kHostWord = "host";
constexpr std::string_view kLinkWord = "link";
constexpr char kFieldSeparator = '|';
// The carriage return counts as a blank because the file is read in binary mode: a line ending in
// "\r\n" would otherwise keep the "\r" at the end of its host or address.
constexpr std::string_view kBlanks = " \t\r";

std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  // Text made only of blanks ends here; going on would call substr with npos, which throws.
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

// The word before the first blank, and what follows it.
std::pair<std::string_view, std::string_view> firstWord(std::string_view line) {
  const std::size_t blank = line.find_first_of(kBlanks);
  if (blank == std::string_view::npos) return {line, {}};
  return {line.substr(0, blank), trimmed(line.substr(blank))};
}

// A picture of the game's own art, named without a way out of the assets folder.
bool isArtPicture(std::string_view picture) {
  return picture.starts_with("art/") && picture.find("..") == std::string_view::npos &&
         picture.find('\\') == std::string_view::npos && (picture.ends_with(".svg") || picture.ends_with(".png"));
}

// A link line waiting for the host list to be complete. `fields` is a view into the text being
// parsed, so it must not outlive that call.
struct PendingLink {
  int lineNumber = 0;
  std::string_view fields;
};

std::optional<LinkButtonInfo> linkButton(const PendingLink& pending, std::span<const std::string> hosts) {
  std::array<std::string_view, 3> parts{};
  std::string_view rest = pending.fields;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::size_t bar = i + 1 < parts.size() ? rest.find(kFieldSeparator) : std::string_view::npos;
    if (i + 1 < parts.size() && bar == std::string_view::npos) return std::nullopt;
    parts[i] = trimmed(rest.substr(0, bar));
    if (bar != std::string_view::npos) rest = rest.substr(bar + 1);
  }
  const auto [picture, label, address] = parts;
  // The label's size is counted in bytes, so a letter that takes two bytes in UTF-8 uses two of
  // the 24.
  if (!isArtPicture(picture) || label.empty() || label.size() > kLongestLinkLabel) return std::nullopt;
  if (engine::checkLink(address, hosts) != engine::LinkVerdict::Openable) return std::nullopt;
  return LinkButtonInfo{std::string(picture), std::string(label), std::string(address)};
}

void ignoreLine(int lineNumber, std::string_view why) {
  engine::debugLog(fmt::format("links: line {} is left out, {}", lineNumber, why));
}

}  // namespace

LinkList parseLinkList(std::string_view text) {
  LinkList list;
  // Links are checked once every host is known, so the order of the lines does not matter.
  std::vector<PendingLink> links;
  int lineNumber = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = trimmed(text.substr(0, end));
    // A last line without a newline empties the text and so ends the loop.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // Blank and comment lines are counted too, so that a logged number matches the line in the
    // file.
    ++lineNumber;
    if (line.empty() || line.front() == '#') continue;
    const auto [word, rest] = firstWord(line);
    if (word == kHostWord && engine::isHostName(rest)) {
      list.hosts.emplace_back(rest);
    } else if (word == kLinkWord) {
      links.push_back({lineNumber, rest});
    } else {
      ignoreLine(lineNumber, word == kHostWord ? "not a host name" : "not a host or link line");
    }
  }
  for (const PendingLink& pending : links) {
    if (auto button = linkButton(pending, list.hosts)) {
      list.buttons.push_back(std::move(*button));
    } else {
      // The address is not repeated: it may hold anything.
      ignoreLine(pending.lineNumber, "a link needs an art picture, a short label and an address to a listed host");
    }
  }
  return list;
}

LinkList readLinkList(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    engine::debugLog("links: the link list cannot be read; no link opens");
    return {};
  }
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return parseLinkList(text);
}

namespace {

// Empty means "not loaded yet", which differs from a loaded list without entries: after a failed
// read the file is not tried again at each request.
std::optional<LinkList>& runLinks() {
  static std::optional<LinkList> links;
  return links;
}

}  // namespace

void loadGameLinks(const std::filesystem::path& file) {
  // A second load overwrites the list in place, so references into its hosts or buttons taken
  // earlier no longer hold.
  runLinks() = readLinkList(file);
  engine::setLinkHosts(runLinks()->hosts);
}

const LinkList& gameLinks() {
  if (!runLinks()) loadGameLinks(std::filesystem::path(TWEEKO_ASSETS_DIR) / "links.txt");
  return *runLinks();
}

}  // namespace shell
