#pragma once

namespace platform {

// SDL, SDL_image and SDL_ttf keep state of their own for the whole process (the error text of each
// thread among it). Everything of the frontend that uses them calls this first, so that the state
// is let go when the program ends.
void holdSdl();

// Keeps the libraries' own messages out of a normal run's terminal: SDL's log, and, for a run that
// plays sound, the sound library's complaints about sound cards it cannot find. `--verbose` runs
// leave them be.
void quietenLibraries(bool withSound);

}  // namespace platform
