#pragma once

#include <filesystem>
#include <iosfwd>
#include <vector>

#include "app/script.hpp"

namespace app {

class Session;

// Exit statuses of a script run.
inline constexpr int kScriptPassed = 0;
inline constexpr int kExpectationUnmet = 1;
inline constexpr int kScriptError = 2;

// Runs a script's commands on the session, frame by frame, through the same input queue a
// player's fingers and mouse use. Stops at the first unmet expectation (1) or script error (2),
// printing the line, its command and what it found to `err`; `dump` prints to `out`.
[[nodiscard]] int runScript(Session& session, const std::vector<Command>& commands, const std::filesystem::path& shots,
                            std::ostream& out, std::ostream& err);

}  // namespace app
