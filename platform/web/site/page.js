'use strict';
// The page around the game (app/web_main.cpp): it loads the game, keeps the progress store's files in
// IndexedDB, turns the browser's back into the game's back key, keeps the screen awake while the child
// plays, and shows the play button, the goodbye screen and the picture that asks to turn the device.
// The game calls in through tweekoPage (platform/web/page_library.js).
(function () {
  const STORE_FOLDER = '/progress';
  const DATABASE = 'tweeko';
  const FILES = 'files';

  const byId = (id) => document.getElementById(id);
  const canvas = byId('canvas');

  // --- the progress store's files ------------------------------------------------------------------
  // IndexedDB holds the store's folder as one record per file. Every copy replaces the whole set in one
  // transaction, so what it holds is always the folder as it stood between two of the game's commits.
  const storage = {
    database: null,
    copies: 0,   // copies asked for
    landed: 0,   // copies IndexedDB has reported complete
    failed: false,
    // Another tab of the game keeps the progress: this one shows it and keeps nothing, so that the two
    // never write over each other.
    onlyReads: false,
    available() {
      return this.database !== null;
    },
    keep(folder) {
      if (!this.database || this.onlyReads) return;
      const FS = Module.FS;
      const names = FS.readdir(folder).filter((name) => name !== '.' && name !== '..' && !name.endsWith('-shm'));
      const files = names.map((name) => [name, FS.readFile(folder + '/' + name)]);
      this.copies += 1;
      let transaction;
      try {
        transaction = this.database.transaction(FILES, 'readwrite');
      } catch (error) {
        this.fail(error);
        return;
      }
      const store = transaction.objectStore(FILES);
      store.clear();
      for (const [name, bytes] of files) store.put(bytes, name);
      transaction.oncomplete = () => {
        this.landed += 1;
      };
      transaction.onabort = () => this.fail(transaction.error);
    },
    fail(error) {
      if (this.failed) return;
      this.failed = true;
      console.warn('tweeko: the browser did not keep the latest progress (' + (error && error.name) +
                   '); the game goes on and keeps trying');
    },
  };

  function openDatabase() {
    return new Promise((resolve, reject) => {
      if (!self.indexedDB) {
        reject(new Error('no IndexedDB'));
        return;
      }
      const request = indexedDB.open(DATABASE, 1);
      request.onupgradeneeded = () => request.result.createObjectStore(FILES);
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
      request.onblocked = () => reject(new Error('blocked'));
    });
  }

  function readFiles(database) {
    return new Promise((resolve, reject) => {
      const transaction = database.transaction(FILES, 'readonly');
      const store = transaction.objectStore(FILES);
      const keys = store.getAllKeys();
      const values = store.getAll();
      transaction.oncomplete = () => resolve(keys.result.map((name, i) => [name, values.result[i]]));
      transaction.onerror = () => reject(transaction.error);
    });
  }

  // One tab at a time keeps the progress. The lock is the browser's and lasts as long as the page that
  // holds it (a closed, reloaded or killed tab lets it go). A reload may meet its own old page still
  // letting go, so the page waits a moment for the lock before it settles for only reading.
  const KEEPER_LOCK = 'tweeko-progress';
  const KEEPER_WAIT_MS = 3000;
  function becomeKeeper() {
    if (!navigator.locks || !self.AbortSignal || !AbortSignal.timeout) return Promise.resolve(true);
    return new Promise((resolve) => {
      navigator.locks.request(KEEPER_LOCK, { signal: AbortSignal.timeout(KEEPER_WAIT_MS) }, () => {
        resolve(true);
        return new Promise(() => {});  // held until the page goes
      }).catch(() => resolve(false));
    });
  }

  // Before the game starts: the files the browser kept go into the page's memory file system.
  async function restoreFiles() {
    const FS = Module.FS;
    FS.mkdirTree(STORE_FOLDER);
    if (!(await becomeKeeper())) {
      storage.onlyReads = true;
      console.warn('tweeko: the game is open in another tab, which keeps the progress; this one keeps nothing');
    }
    try {
      const database = await openDatabase();
      for (const [name, bytes] of await readFiles(database)) {
        FS.writeFile(STORE_FOLDER + '/' + name, new Uint8Array(bytes));
      }
      storage.database = database;
    } catch (error) {
      console.warn('tweeko: this browser keeps no progress here (' + (error && (error.name || error.message)) +
                   '); the game plays from memory for this visit');
    }
  }

  // --- the game's video -------------------------------------------------------------------------------
  // The game's video player keeps the clock (app/web_main.cpp calls follow after every frame); the element
  // plays the clip's WebM and is put back to the player's moment when it strays. A video is a file of the
  // site of its own, not part of the game's files, so that the start need not wait for it: the game's
  // files hold a small stand-in under the video's name, which gives the video's address in the site. The
  // page fetches every video once the game is set up and keeps it for the visit.
  const GAME_WIDTH = 1920;
  const GAME_HEIGHT = 1080;
  const STRAY_PLAYING = 0.3;   // seconds the element may run apart from the game's clock while playing
  const STRAY_STOPPED = 0.05;  // about a frame, when it stands still
  const VIDEO_FOLDER = '/assets/video';
  const videoUrls = new Map();  // the stand-in's file: the promise of the fetched video's object URL
  function fetchVideo(file) {
    if (!videoUrls.has(file)) {
      const address = new TextDecoder().decode(Module.FS.readFile(file)).trim();
      const url = fetch(address)
        .then((response) => (response.ok ? response.blob() : Promise.reject(new Error('status ' + response.status))))
        .then((blob) => URL.createObjectURL(new Blob([blob], { type: 'video/webm' })));
      // One that could not be fetched is fetched again when the game next shows it.
      url.catch((error) => {
        videoUrls.delete(file);
        console.warn('tweeko: the video ' + address + ' cannot be fetched (' + error.message + '); the game goes on');
      });
      videoUrls.set(file, url);
    }
    return videoUrls.get(file);
  }
  function fetchVideos(folder) {
    for (const name of Module.FS.readdir(folder)) {
      if (name.endsWith('.webm')) fetchVideo(folder + '/' + name);
    }
  }

  const video = {
    element: byId('video'),
    file: '',
    follow(file, shown, playing, seconds, audible) {
      const element = this.element;
      if (file !== this.file) this.load(file);
      if (!file) {
        element.pause();
        element.style.visibility = 'hidden';
        return;
      }
      this.place();
      element.style.visibility = shown ? 'visible' : 'hidden';
      element.muted = !audible;
      const wanted = playing && document.visibilityState === 'visible';
      const stray = wanted ? STRAY_PLAYING : STRAY_STOPPED;
      if (!element.seeking && element.readyState > 0 && Math.abs(element.currentTime - seconds) > stray) {
        element.currentTime = seconds;
      }
      if (wanted && element.paused) element.play().catch(() => {});
      if (!wanted && !element.paused) element.pause();
    },
    // Until the video has come the element shows nothing; once it has, it joins the game's clock.
    load(file) {
      this.file = file;
      this.element.removeAttribute('src');
      if (!file) return;
      fetchVideo(file).then((url) => {
        if (this.file === file) this.element.src = url;
      }, () => {});
    },
    // Exactly over the game area the canvas letterboxes the game into.
    place() {
      const box = canvas.getBoundingClientRect();
      const scale = Math.min(box.width / GAME_WIDTH, box.height / GAME_HEIGHT);
      const width = GAME_WIDTH * scale;
      const height = GAME_HEIGHT * scale;
      const style = this.element.style;
      style.left = box.left + (box.width - width) / 2 + 'px';
      style.top = box.top + (box.height - height) / 2 + 'px';
      style.width = width + 'px';
      style.height = height + 'px';
    },
  };

  // --- the back key ---------------------------------------------------------------------------------
  // The page keeps a few history entries of its own above where it was opened, each marked with its
  // depth: back takes the browser down one, and the page counts a press. Browsers skip, on their back
  // button, entries a page made without a touch, and count one history step per touch, so the page adds
  // at most one entry per touch, up to GUARD_ENTRIES: a child who presses back again and again before
  // touching meets the confirmation, not the page before the game.
  const GUARD_ENTRIES = 3;
  let backPresses = 0;
  let depth = (history.state && Number.isInteger(history.state.tweekoDepth)) ? history.state.tweekoDepth : 0;
  function guardBack() {
    if (depth >= GUARD_ENTRIES) return;
    depth += 1;
    history.pushState({ tweekoDepth: depth }, '');
  }
  window.addEventListener('popstate', (event) => {
    const now = (event.state && Number.isInteger(event.state.tweekoDepth)) ? event.state.tweekoDepth : 0;
    // Forward (a desktop browser's button) is no back press.
    if (now < depth) backPresses += depth - now;
    depth = now;
  });

  // --- the screen stays awake while the child plays ----------------------------------------------------
  // The game asks for it (it does from its first scene on); the page holds it while it is in front.
  let wakeLock = null;
  let awakeWanted = true;
  function setAwake(wanted) {
    awakeWanted = wanted;
    if (wanted) keepAwake();
    else if (wakeLock) wakeLock.release();
  }
  async function keepAwake() {
    if (!awakeWanted || !('wakeLock' in navigator) || document.visibilityState !== 'visible' || wakeLock) return;
    try {
      wakeLock = await navigator.wakeLock.request('screen');
      wakeLock.addEventListener('release', () => {
        wakeLock = null;
      });
    } catch (error) {
      wakeLock = null;  // refused (no touch yet, battery saver): the screen may dim, nothing else changes
    }
  }
  // The game holds its time itself when the page is hidden (SDL tells it); the page holds the sound device
  // too, so that nothing at all is heard from a tab in the background.
  function soundDevice() {
    return Module.SDL2 && Module.SDL2.audioContext;
  }
  document.addEventListener('visibilitychange', () => {
    const sound = soundDevice();
    if (document.visibilityState === 'visible') {
      if (!started) return;
      keepAwake();
      if (sound) sound.resume();
    } else {
      if (wakeLock) wakeLock.release();
      if (sound) sound.suspend();
      // A hidden page draws no frames, so the game's next frame would come too late to pause it.
      video.element.pause();
    }
  });

  // --- what stops a finger from doing anything but play ----------------------------------------------
  for (const type of ['contextmenu', 'selectstart', 'dragstart', 'gesturestart']) {
    document.addEventListener(type, (event) => event.preventDefault());
  }
  document.addEventListener('touchmove', (event) => event.preventDefault(), { passive: false });
  // A touch counts as the child's own only when the finger lifts (a mouse already when it goes down), so
  // the entry is added then, and only while the browser agrees that the child just acted.
  document.addEventListener('pointerup', () => {
    if (started && (!navigator.userActivation || navigator.userActivation.isActive)) guardBack();
  }, true);

  // --- links ----------------------------------------------------------------------------------------
  // The game checks every link against its own list before it asks for it (only after the parents' sum);
  // the page opens it in a tab of its own that cannot reach back into the game's (sharing the game's
  // process, the tab could take the game's page down with it), and never anything but an https address.
  function openLink(url) {
    if (/^https:\/\//.test(url)) window.open(url, '_blank', 'noopener,noreferrer');
  }

  // --- start, goodbye ---------------------------------------------------------------------------------
  let started = false;
  function start() {
    if (started) return;
    started = true;
    byId('start').hidden = true;
    guardBack();
    keepAwake();
    // Asked once; a refusal changes nothing the child sees.
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
    canvas.classList.remove('waiting');
    canvas.focus();
    // The sound device the page opened waits for this touch (the browser allows sound from it on).
    if (soundDevice()) soundDevice().resume();
    Module._tweeko_start();
  }
  byId('play').addEventListener('click', start);
  byId('again').addEventListener('click', () => location.reload());

  function sayGoodbye() {
    if (wakeLock) wakeLock.release();
    const installed = matchMedia('(display-mode: standalone), (display-mode: fullscreen)').matches;
    if (installed) window.close();
    byId('goodbye').hidden = false;
  }

  window.tweekoPage = {
    storage,
    // How many of its own history entries the page keeps above where it was opened.
    get backGuard() {
      return depth;
    },
    takeBackPresses() {
      const presses = backPresses;
      backPresses = 0;
      return presses;
    },
    sayGoodbye,
    openLink,
    video,
    keepAwake: setAwake,
    get started() {
      return started;
    },
    // The game's scene, clocks and frame times (app/web_main.cpp), for whoever looks after the page.
    status() {
      return Module._tweeko_status ? JSON.parse(Module.UTF8ToString(Module._tweeko_status())) : {};
    },
  };

  // --- the game ---------------------------------------------------------------------------------------
  // The child waits through the start, so the page begins all it can while the game's module and files
  // are on their way (index.html asks for them first thing): the module is compiled as it arrives, the
  // saved progress is read out of IndexedDB meanwhile, and the sound device is opened early (SDL takes the
  // page's instead of opening one, which is slow the first time). The offline copy is asked for only once
  // the game is set up, so that its downloads do not compete with the game's own.
  function compileModule() {
    return fetch('tweeko.wasm', { credentials: 'same-origin' }).then((response) => {
      if (!response.ok) throw new Error('tweeko.wasm: status ' + response.status);
      // A host that serves the module under another type, or a browser that cannot compile a stream,
      // gets it compiled once it is all there.
      return Promise.resolve(response.clone())
        .then((stream) => WebAssembly.compileStreaming(stream))
        .catch(() => response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes)));
    });
  }
  const compiled = compileModule();

  function openSoundDevice() {
    const Context = window.AudioContext || window.webkitAudioContext;
    try {
      return Context ? { audioContext: new Context() } : {};
    } catch (error) {
      return {};  // SDL tries once more, and the game plays without sound if it cannot either
    }
  }

  // The offline copy downloads the whole site once more: it waits until the first frames are past.
  const OFFLINE_COPY_DELAY_MS = 1000;
  function offlineCopy() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('sw.js').catch((error) => console.warn('tweeko: no offline copy (' + error + ')'));
  }

  // "?seed=N" fixes the game's random numbers, as --seed does on the desktop.
  const seed = new URLSearchParams(location.search).get('seed');
  window.Module = {
    arguments: seed && /^[0-9]+$/.test(seed) ? ['--seed', seed] : [],
    canvas,
    SDL2: openSoundDevice(),
    instantiateWasm(imports, receive) {
      compiled.then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
        .catch((error) => console.error('tweeko: the game cannot be loaded (' + error + ')'));
      return {};
    },
    // As soon as the game's script runs, before the module is ready: the progress is in the memory file
    // system by the time the game opens its store.
    preInit: [() => {
      Module.addRunDependency('progress');
      restoreFiles().finally(() => Module.removeRunDependency('progress'));
    }],
    // Marks of the start, for whoever measures it: the module compiled and its files in place, the
    // game set up and waiting for the first tap.
    onRuntimeInitialized: () => performance.mark('tweeko-runtime'),
    postRun: [() => {
      performance.mark('tweeko-ready');
      byId('loading').hidden = true;
      byId('start').hidden = false;
      fetchVideos(VIDEO_FOLDER);
      setTimeout(offlineCopy, OFFLINE_COPY_DELAY_MS);
    }],
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
  };
  // index.html runs the game's script (tweeko.js) right after this one.
})();
