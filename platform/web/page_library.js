// The game's calls into the page around it (platform/web/site/page.js, which defines tweekoPage), as a
// library of the link. It also pulls in the two JavaScript helpers that a self-built SDL2 calls but does
// not ask for by itself: resuming the sound once the child has touched the page, and calling back into
// the game.
mergeInto(LibraryManager.library, {
  tweeko_page_has_storage__deps: ['$autoResumeAudioContext', '$dynCall'],
  tweeko_page_has_storage: function() {
    return tweekoPage.storage.available() ? 1 : 0;
  },
  tweeko_page_keep_files: function(folder) {
    tweekoPage.storage.keep(UTF8ToString(folder));
  },
  tweeko_page_take_back_presses: function() {
    return tweekoPage.takeBackPresses();
  },
  tweeko_page_say_goodbye: function() {
    tweekoPage.sayGoodbye();
  },
});
