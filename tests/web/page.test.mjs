// The game as a phone or tablet runs it in a browser: offline after one visit, the back key, sound after
// the first touch, a hidden page, rotation and resizing.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { test } from 'node:test';

import {
  PHONE, TABLET, launchProfile, nativeTargets, scratchFolder, newTouchPage, openGame, root, setHidden, siteAndBrowser, startGame, status, tapAt,
  waitForScene, waitGameTime, watchConsole,
} from './support.mjs';

const shared = siteAndBrowser();

async function playingPage(size = TABLET) {
  const page = await newTouchPage(shared.browser, size);
  const lines = watchConsole(page);
  await openGame(page, shared.server.url);
  await startGame(page);
  return { page, lines };
}

test('after one visit the game starts with the network off', async () => {
  const { page } = await playingPage();
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  await page.context().setOffline(true);
  await page.reload();
  await page.waitForSelector('#play', { state: 'visible', timeout: 30000 });
  await startGame(page);
  await waitForScene(page, 'MainScene');
  await page.context().close();
});

// The browser's own check of what it needs to offer "Add to Home screen" / "Install": the manifest, its
// icons and a service worker that answers offline. (An incognito context is never installable, so this
// one has a profile of its own.)
test('the browser counts the site as an app a parent can install', async () => {
  const context = await launchProfile(scratchFolder());
  const page = context.pages()[0] ?? await context.newPage();
  await openGame(page, shared.server.url);
  await page.evaluate(() => navigator.serviceWorker.ready);
  const devtools = await context.newCDPSession(page);
  assert.deepEqual((await devtools.send('Page.getInstallabilityErrors')).installabilityErrors, []);
  // Installed, it opens full screen and turned for play.
  const { manifest } = await devtools.send('Page.getAppManifest');
  assert.equal(manifest.display, 'kFullscreen');
  assert.equal(manifest.orientation, 'LANDSCAPE');
  await context.close();
});

test('the browser\'s back opens the quit confirmation, which freezes game time; No goes on, Yes says goodbye', async () => {
  const confirm = nativeTargets('wait 2\nback\nwait 0.1');
  const { page } = await playingPage(PHONE);
  await waitGameTime(page, 2);
  for (const answer of ['NoButton', 'YesButton']) {
    await page.goBack({ waitUntil: 'commit' });
    await page.waitForTimeout(500);
    const frozen = await status(page);
    await page.waitForTimeout(500);
    const later = await status(page);
    assert.equal(later.gameTime, frozen.gameTime, 'game time stands still under the confirmation');
    assert.ok(later.realTime > frozen.realTime);
    assert.equal(later.scene, 'MainScene');
    await tapAt(page, confirm.get(answer));
    if (answer === 'NoButton') await waitGameTime(page, 0.5);
  }
  // The goodbye line plays, then the page says goodbye with a big button to play again.
  await page.waitForSelector('#goodbye', { state: 'visible', timeout: 10000 });
  await page.tap('#again');
  await page.waitForSelector('#play', { state: 'visible', timeout: 30000 });
  await page.context().close();
});

// A phone's back button skips history entries a page added without the child's touch, so every entry the
// page keeps must come from a touch of its own; then pressing back again and again stays in the game.
test('back pressed again and again before a touch stays in the game, on entries each made by a touch', async () => {
  const confirm = nativeTargets('wait 2\nback\nwait 0.1');
  const page = await newTouchPage(shared.browser, PHONE);
  await page.addInitScript(() => {
    window.historyAdds = [];
    const push = history.pushState.bind(history);
    history.pushState = (...args) => {
      window.historyAdds.push(navigator.userActivation.isActive);
      push(...args);
    };
  });
  await openGame(page, shared.server.url);
  const game = page.url();
  await startGame(page);
  // Two taps on the sky, where nothing answers but a ring.
  for (let tap = 0; tap < 2; tap += 1) {
    await tapAt(page, [960, 960]);
    await page.waitForTimeout(100);
  }
  assert.deepEqual(await page.evaluate(() => window.historyAdds), [true, true, true]);
  await waitGameTime(page, 2);
  for (let press = 0; press < 3; press += 1) {
    await page.goBack({ waitUntil: 'commit' });
    await page.waitForTimeout(300);
    assert.equal(page.url(), game, `still in the game after ${press + 1} presses`);
  }
  const frozen = await status(page);
  await page.waitForTimeout(300);
  assert.equal((await status(page)).gameTime, frozen.gameTime, 'the confirmation holds the game');
  await tapAt(page, confirm.get('NoButton'));
  await waitGameTime(page, 0.3);
  assert.equal(await page.evaluate(() => tweekoPage.backGuard), 1, 'the No tap put one entry back');
  assert.ok((await page.evaluate(() => window.historyAdds)).every((byTouch) => byTouch));
  await page.context().close();
});

// Headless Chromium lets a page play sound without a touch, so what is checked here is the page's side:
// nothing of the game runs, and so no sound of it starts, before the tap that a phone needs for sound.
test('the game and its sound start with the first touch, which the play button asks for', async () => {
  const page = await newTouchPage(shared.browser, TABLET);
  await openGame(page, shared.server.url);
  await page.waitForTimeout(1000);
  assert.equal((await status(page)).frames, 0, 'no frame runs before the first touch');
  await startGame(page);
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null, { timeout: 5000 });
  await page.context().close();
});

test('a hidden page holds the game\'s time and sound, and both go on when it is back', async () => {
  const { page } = await playingPage();
  await waitGameTime(page, 1);
  await setHidden(page, true);
  await page.waitForTimeout(200);
  const hidden = await status(page);
  await page.waitForTimeout(1000);
  assert.equal((await status(page)).gameTime, hidden.gameTime);
  assert.equal(await page.evaluate(() => Module.SDL2.audioContext.state), 'suspended');
  await setHidden(page, false);
  await waitGameTime(page, 0.5);
  assert.equal(await page.evaluate(() => Module.SDL2.audioContext.state), 'running');
  const back = await status(page);
  // The time away is not played: the game goes on from where it was held.
  assert.ok(back.gameTime - hidden.gameTime < 1.2, `${back.gameTime} after ${hidden.gameTime}`);
  await page.context().close();
});

test('turning and resizing keep the game letterboxed and sharp, and portrait asks to turn the device', async () => {
  const { page } = await playingPage(PHONE);
  await waitForScene(page, 'MainScene');
  const canvasSize = () => page.evaluate(() => ({
    width: document.getElementById('canvas').width,
    height: document.getElementById('canvas').height,
    cssWidth: innerWidth,
    cssHeight: innerHeight,
    ratio: devicePixelRatio,
  }));
  for (const size of [{ width: 390, height: 844 }, TABLET, PHONE]) {
    await page.setViewportSize(size);
    await page.waitForTimeout(400);
    const portrait = size.height > size.width;
    assert.equal(await page.isVisible('#turn'), portrait);
    if (portrait) continue;
    const canvas = await canvasSize();
    assert.equal(canvas.width, Math.round(canvas.cssWidth * canvas.ratio));
    assert.equal(canvas.height, Math.round(canvas.cssHeight * canvas.ratio));
    await page.screenshot({ path: join(root, 'build', 'web', 'shots', `resized_${size.width}x${size.height}.png`) });
  }
  await page.context().close();
});
