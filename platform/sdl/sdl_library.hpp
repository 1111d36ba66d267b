#pragma once

namespace platform {

// SDL, SDL_image and SDL_ttf keep state of their own for the whole process (the error text of each
// thread among it). Everything of the frontend that uses them calls this first, so that the state
// is let go when the program ends.
void holdSdl();

}  // namespace platform
