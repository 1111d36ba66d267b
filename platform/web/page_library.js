// The game's calls into the page around it (platform/web/site/page.js, which defines tweekoPage), as a
// library of the link.
mergeInto(LibraryManager.library, {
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
  tweeko_page_open_link: function(url) {
    tweekoPage.openLink(UTF8ToString(url));
  },
  tweeko_page_keep_awake: function(awake) {
    tweekoPage.keepAwake(awake !== 0);
  },
  tweeko_page_show_video: function(file, shown, playing, seconds, audible) {
    tweekoPage.video.follow(UTF8ToString(file), shown !== 0, playing !== 0, seconds, audible !== 0);
  },
});
