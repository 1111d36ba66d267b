#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// One link button of the parents' area: its picture (a path under assets/), a short label for the
// grown-up, and the address it opens.
struct LinkButtonInfo {
  std::string picture;
  std::string label;
  std::string address;
};

// The publisher's list of outward links, `assets/links.txt`: the hosts the links may lead to and
// the parents' area's buttons, in their order. One entry a line:
//     host example.com
//     link art/ui/link_privacy.svg | Privacy | https://example.com/tweeko/privacy
// Blank lines and lines starting with "#" are skipped. A line that is not well formed (an unknown
// word, a host that is no host name, a picture outside art/ or not an .svg or .png, an empty or
// over-long label, an address that the link check refuses against the listed hosts) is left out
// with one debug line naming its number; the rest of the list stands.
struct LinkList {
  std::vector<std::string> hosts;
  std::vector<LinkButtonInfo> buttons;
};

inline constexpr std::size_t kLongestLinkLabel = 24;

[[nodiscard]] LinkList parseLinkList(std::string_view text);
// The list in `file`; a file that cannot be read gives an empty list (no link opens), with one
// debug line.
[[nodiscard]] LinkList readLinkList(const std::filesystem::path& file);

// Reads the game's list from `file` (`links.txt` in the assets folder the frontend plays from) for
// the rest of the run, and hands its hosts to the link check (`engine::setLinkHosts`).
void loadGameLinks(const std::filesystem::path& file);
// The game's list: the one `loadGameLinks` read, else the one in the game's own assets folder,
// read the first time it is asked for. The entry scene asks for it as the game starts.
[[nodiscard]] const LinkList& gameLinks();

}  // namespace shell
