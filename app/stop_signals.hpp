#pragma once

namespace app {

// SIGINT and SIGTERM ask the game to stop rather than kill it: the frame loop ends after the
// frame it is in, the progress is committed and the game exits as if the player had closed it.
// Installed before SDL starts, so that SDL keeps its own handlers out of the way.
void catchStopSignals();

// Whether one of those signals has arrived.
[[nodiscard]] bool stopSignalled();

}  // namespace app
