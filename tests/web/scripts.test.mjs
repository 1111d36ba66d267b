// The desktop's end-to-end scripts (tests/e2e) played by touch in the browser: each leaves the store the
// native run of the same script leaves, row for row. The plays run side by side, each in a browser of its
// own; each script is prepared on the native game first (script_driver.mjs).
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync, readdirSync } from 'node:fs';
import { availableParallelism } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { playScript, prepareScript } from './script_driver.mjs';
import {
  PHONE, SEED, TABLET, exportStore, importStore, launchBrowser, newTouchPage, noteTouches, openGame, root, scratchFolder,
  serveSite, startGame, storeFiles, storeRows, storeSettled, watchConsole,
} from './support.mjs';

// One playthrough of the episodes in six runs on one store, with the seed the scripts' gifts follow from;
// played on a phone, whose smaller screen costs a browser without a graphics card less to draw.
const EPISODES = { seed: '7', size: PHONE };

// As the desktop's suite runs them (tests/scenes/extra.cmake). The scripts of one play follow one another on
// the page's own store, each starting the game again as a reload of the page does; a play that starts after
// another script starts on a copy of the store the native run of that script left.
const PLAYS = [
  { scripts: ['first_launch'] },
  { scripts: ['back_key'] },
  { scripts: ['each_character'] },
  { scripts: ['cubby_outfit', 'restart_keeps_progress'] },
  { scripts: ['episode_ba'], ...EPISODES },
  { scripts: ['episode_bb'], startsAfter: 'episode_ba', ...EPISODES },
  { scripts: ['episode_ww'], startsAfter: 'episode_bb', ...EPISODES },
  { scripts: ['episode_ss'], startsAfter: 'episode_ww', ...EPISODES },
  { scripts: ['episode_jp'], startsAfter: 'episode_ss', ...EPISODES },
  { scripts: ['episode_wf'], startsAfter: 'episode_jp', ...EPISODES },
];

// Side by side as far as the cores go: a page playing draws on about two of them.
const SIDE_BY_SIDE = Math.max(1, Math.min(PLAYS.length, Math.floor(availableParallelism() / 1.5)));

const scriptsFolder = join(root, 'tests', 'e2e');

// Each script prepared once, on the store of the script before it (in its play, or the one it starts after).
const preparations = new Map();
function prepared(name) {
  if (!preparations.has(name)) {
    const play = PLAYS.find((candidate) => candidate.scripts.includes(name));
    const previous = play.scripts[play.scripts.indexOf(name) - 1] || play.startsAfter;
    preparations.set(name, (async () => prepareScript(readFileSync(join(scriptsFolder, `${name}.tweeko`), 'utf8'), {
      seed: play.seed || SEED,
      store: previous && (await prepared(previous)).store,
    }))());
  }
  return preparations.get(name);
}

test('every end-to-end script is played in the browser', () => {
  const scripts = readdirSync(scriptsFolder).filter((file) => file.endsWith('.tweeko')).map((file) => file.slice(0, -7));
  assert.deepEqual(PLAYS.flatMap((play) => play.scripts).sort(), scripts.sort());
});

let server;
before(async () => {
  server = await serveSite();
});
after(() => server.stop());

// A script's lines the browser did not play or check: the inputs by name and why, the native run's own
// expectations by their number.
function reportLeftOut(t, name, leftToNative) {
  const notPlayed = leftToNative.filter((line) => / \(.*\)$/.test(line));
  for (const line of notPlayed) t.diagnostic(`${name}.tweeko line ${line}: not played in the browser`);
  t.diagnostic(`${name}.tweeko: ${leftToNative.length - notPlayed.length} expectations beyond the scene checked by the native run`);
}

describe('the end-to-end scripts played by touch in the browser', { concurrency: SIDE_BY_SIDE }, () => {
  for (const play of PLAYS) {
    const title = play.scripts.map((name) => `${name}.tweeko`).join(', then after a reload ');
    test(`${title} leaves the native run's store`, { timeout: 600000 }, async (t) => {
      for (const name of play.scripts) prepared(name).catch(() => {});
      // A page of its own, at one device pixel to a CSS pixel: a sharper screen slows the page's frames in
      // a browser drawing without a graphics card, and each touch would then wait several game frames.
      const browser = await launchBrowser();
      try {
        const page = await newTouchPage(browser, play.size || TABLET, 1);
        const lines = watchConsole(page);
        await noteTouches(page);
        if (play.startsAfter) await importStore(page, server.url, storeFiles((await prepared(play.startsAfter)).store));
        for (const name of play.scripts) {
          const script = await prepared(name);
          const shots = join(root, 'build', 'web', 'shots', 'e2e', name);
          mkdirSync(shots, { recursive: true });
          await openGame(page, server.url, play.seed || SEED);
          await startGame(page);
          const { leftToNative, extraFrames } = await playScript(page, script, { shots });
          reportLeftOut(t, name, leftToNative);
          await storeSettled(page);
          const kept = scratchFolder();
          await exportStore(page, kept);
          // The page is held a frame or two past the script's end at times; the native run then plays them too.
          assert.equal(await storeRows(join(kept, 'tweeko.sqlite')), await script.rowsAfter(extraFrames),
                       `${name}.tweeko and ${extraFrames} frames more`);
        }
        assert.deepEqual(lines.filter((line) => /error|abort/i.test(line)), []);
      } finally {
        await browser.close();
      }
    });
  }
});
