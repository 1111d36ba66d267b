// The theme-song video in the browser: the page's video element plays it under the canvas's buttons,
// following the game's player: the stop rewinds it, the restart starts it again, a hidden page holds it,
// and its end takes the game to the character selection.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { test } from 'node:test';

import {
  TABLET, nativeTargets, newTouchPage, openGame, passFirstLaunch, scratchFolder, setHidden, siteAndBrowser, startGame,
  tapAt, waitForScene, waitGameTime,
} from './support.mjs';

const shared = siteAndBrowser();

function element(page) {
  return page.evaluate(() => {
    const video = document.getElementById('video');
    const box = video.getBoundingClientRect();
    return {
      time: video.currentTime,
      length: video.duration,
      paused: video.paused,
      shown: getComputedStyle(video).visibility === 'visible',
      box: { x: box.x, y: box.y, width: box.width, height: box.height },
    };
  });
}

// The element's clock moves on by at least `seconds` within a few seconds.
async function advances(page, seconds) {
  const from = (await element(page)).time;
  await page.waitForFunction((until) => document.getElementById('video').currentTime >= until, from + seconds,
                             { timeout: 5000 });
}

// The canvas is clear where the video plays and the video's picture shows through it: a screenshot of the
// page is not the canvas's own picture there.
async function videoShowsThrough(page, file) {
  await page.screenshot({ path: file });
  return page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const probe = document.createElement('canvas');
    probe.width = canvas.width;
    probe.height = canvas.height;
    const drawn = probe.getContext('2d');
    drawn.drawImage(canvas, 0, 0);
    // The middle of the game area, where no button lies: clear in the canvas.
    return drawn.getImageData(canvas.width / 2, canvas.height / 2, 1, 1).data[3];
  });
}

test('the intro video plays under its buttons; stop rewinds it, restart starts it again, its end moves on', async () => {
  const toIntro = 'wait 5.8\ndrag TermsScrollBar to @1550,150\ntap AcceptButton\ntap Answer2Button\nwait 4';
  const intro = nativeTargets(toIntro);
  const stoppedIntro = nativeTargets(toIntro + '\ntap PlayStopButton');
  const page = await newTouchPage(shared.browser, TABLET);
  await openGame(page, shared.server.url);
  await startGame(page);
  await passFirstLaunch(page);
  // The chime and the curtain first; the video stands hidden and still behind them.
  const before = await element(page);
  assert.equal(before.shown, false);
  assert.equal(before.time, 0);
  await waitGameTime(page, 4);
  await advances(page, 0.5);
  const playing = await element(page);
  assert.ok(playing.shown && !playing.paused);
  // The game times the video by its clip's 20 s: the file made for the page lasts as long.
  assert.ok(Math.abs(playing.length - 20) < 0.05, `the page's video lasts ${playing.length} s`);
  // Exactly over the letterboxed game area: the tablet's 1024 x 768 shows the 16:9 game 576 high.
  assert.deepEqual(playing.box, { x: 0, y: 96, width: 1024, height: 576 });
  const folder = scratchFolder();
  assert.equal(await videoShowsThrough(page, join(folder, 'playing.png')), 0, 'the canvas is clear over the video');

  await tapAt(page, intro.get('PlayStopButton'));
  await page.waitForFunction(() => document.getElementById('video').paused);
  await page.waitForTimeout(300);
  const stopped = await element(page);
  assert.ok(stopped.time < 0.1, `stopped at ${stopped.time} s`);
  await page.screenshot({ path: join(folder, 'stopped.png') });

  await tapAt(page, stoppedIntro.get('BigPlayButton'));
  await advances(page, 1.5);
  await tapAt(page, intro.get('RestartButton'));
  await page.waitForTimeout(200);
  assert.ok((await element(page)).time < 1, 'the restart starts it from its beginning');
  await advances(page, 0.5);

  // A hidden page holds the video with the game.
  await setHidden(page, true);
  await page.waitForTimeout(300);
  const held = await element(page);
  await page.waitForTimeout(700);
  assert.ok(held.paused);
  assert.equal((await element(page)).time, held.time);
  await setHidden(page, false);
  await advances(page, 0.5);

  await waitForScene(page, 'menuselect', 30000);
  const after = await element(page);
  assert.ok(after.time > 15, `the video ran to ${after.time} s`);
  await page.waitForTimeout(200);
  const gone = await element(page);
  assert.ok(!gone.shown && gone.paused);
  await page.context().close();
});
