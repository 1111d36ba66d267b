#pragma once

namespace platform {

// What the game asks of the page around it (platform/web/site/page.js).

// Presses of the browser's back (or Android's back button) since the last call. The page keeps one
// entry of its own in the history, so that back stays in the game and reaches it as the back key.
[[nodiscard]] int takeBackPresses();

// The child answered "Yes" to leaving: an installed app's window closes where the browser allows it;
// otherwise, and in a browser tab (which a page cannot close), a calm goodbye screen with a big
// play-again button.
void sayGoodbye();

}  // namespace platform
