// The browser killed at random moments while the child plays: what IndexedDB reported kept is never lost,
// and the store is never torn. TWEEKO_WEB_KILLS sets how many kills (8 unless given).
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { chromium } from 'playwright-core';

import {
  SEED, TABLET, dragAt, exportStore, nativeTargets, runNative, scratchFolder, serveSite, status, storeSettled, tapAt,
  waitForScene, waitGameTime,
} from './support.mjs';

const KILLS = Number(process.env.TWEEKO_WEB_KILLS || 8);

let server;
before(async () => {
  server = await serveSite();
});
after(() => server.stop());

// A chromium of this test's own, on a profile that outlives it, so that it can be killed like a phone's
// browser in the background: no goodbye, no chance to finish writing.
async function launchKillable(profile) {
  const process = spawn('/usr/bin/chromium', [
    '--headless=new', '--no-sandbox', '--remote-debugging-port=0', `--user-data-dir=${profile}`,
    `--window-size=${TABLET.width},${TABLET.height}`, 'about:blank',
  ], { stdio: ['ignore', 'ignore', 'pipe'] });
  const endpoint = await new Promise((resolve, reject) => {
    let text = '';
    process.stderr.on('data', (data) => {
      text += data;
      const found = text.match(/DevTools listening on (ws:\/\/\S+)/);
      if (found) resolve(found[1]);
    });
    process.once('exit', () => reject(new Error('chromium stopped: ' + text)));
  });
  const browser = await chromium.connectOverCDP(endpoint);
  const page = await browser.contexts()[0].newPage();
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  const lines = [];
  page.on('console', (message) => lines.push(message.text()));
  return { process, page, lines };
}

function kill(chromiumProcess) {
  return new Promise((resolve) => {
    chromiumProcess.once('exit', resolve);
    chromiumProcess.kill('SIGKILL');
  });
}

async function openAndStart(page) {
  await page.goto(server.url + '?seed=' + SEED);
  await page.waitForSelector('#play', { state: 'visible', timeout: 30000 });
  await page.click('#play');
  await page.waitForFunction(() => tweekoPage.status().frames > 0);
}

const random = (low, high) => low + Math.random() * (high - low);

test(`progress survives ${KILLS} kills of the browser at random moments`, async () => {
  const profile = scratchFolder();
  const terms = nativeTargets('wait 5.8');
  const gate = nativeTargets('wait 5.8\ndrag TermsScrollBar to @1550,150\ntap AcceptButton');
  const intro = nativeTargets('wait 5.8\ndrag TermsScrollBar to @1550,150\ntap AcceptButton\ntap Answer2Button\nwait 3');
  const picking = nativeTargets('wait 5.8\ndrag TermsScrollBar to @1550,150\ntap AcceptButton\ntap Answer2Button\nwait 3\n' +
                                'tap SkipButton\nwait 0.5');

  // The first visit records the first launch; the test waits until IndexedDB has reported it kept.
  let browser = await launchKillable(profile);
  await openAndStart(browser.page);
  await waitGameTime(browser.page, 5.8);
  await dragAt(browser.page, terms.get('TermsScrollBar'), [1550, 150]);
  await tapAt(browser.page, terms.get('AcceptButton'));
  await browser.page.waitForTimeout(300);
  await tapAt(browser.page, gate.get('Answer2Button'));
  await waitForScene(browser.page, 'IntroVideo');
  await storeSettled(browser.page);

  const friends = ['DLButton', 'TobuButton', 'MipaButton', 'KivButton'].filter((name) => picking.has(name));
  for (let round = 0; round < KILLS; round += 1) {
    // The child picks friends, taps about, and the browser is killed in the middle of it.
    const page = browser.page;
    const dies = Date.now() + random(300, 2500);
    while (Date.now() < dies) {
      const scene = (await status(page)).scene;
      if (scene === 'IntroVideo') await tapAt(page, intro.get('SkipButton'));
      else if (scene === 'menuselect') await tapAt(page, picking.get(friends[round % friends.length]));
      else await tapAt(page, [random(100, 1820), random(100, 980)]);
      await page.waitForTimeout(random(20, 200));
    }
    await kill(browser.process);

    browser = await launchKillable(profile);
    await openAndStart(browser.page);
    // The store opens whole: never set aside as damaged, no entry unreadable, the first launch still kept.
    await waitGameTime(browser.page, 5.8);
    assert.notEqual((await status(browser.page)).scene, 'MainScene', `round ${round}: the first launch was lost`);
    assert.deepEqual(browser.lines.filter((line) => /damaged|could not be read|cannot/.test(line)), [], `round ${round}`);
  }

  // And the desktop game reads what the browser kept.
  await storeSettled(browser.page);
  const folder = scratchFolder();
  await exportStore(browser.page, folder);
  const desktop = runNative(join(folder, 'tweeko.sqlite'), 'wait 6\nexpect key FirstTime = YES\nexpect scene IntroVideo\n');
  assert.ok(desktop.ok, desktop.output);
  await kill(browser.process);
});
