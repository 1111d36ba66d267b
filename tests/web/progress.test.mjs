// The child's progress in the browser: played by touch, kept across a reload, and the same SQLite file
// as the desktop's, moving from one to the other both ways.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';

import {
  PHONE, TABLET, exportStore, importStore, newTouchPage, openGame, passFirstLaunch, root, runNative,
  scratchFolder, siteAndBrowser, startGame, status, storeSettled, waitForScene, waitGameTime, watchConsole,
} from './support.mjs';

const shared = siteAndBrowser();

// The terms read to the end and accepted: the first launch is recorded at the parents' sum.
const ACCEPTED = 'wait 5.8\ndrag TermsScrollBar to @1550,150\ntap AcceptButton';
// After the first launch, a start skips the terms and goes on to the intro video.
const SKIPS_TERMS = 'wait 0.6\nexpect scene MainScene\nwait 5.2\nexpect scene IntroVideo\nexpect inactive TermsPanel\n' +
                    'expect key FirstTime = YES\n';

test('a first launch played by touch on a phone leaves a store that the desktop game reads', async () => {
  const page = await newTouchPage(shared.browser, PHONE);
  const lines = watchConsole(page);
  await openGame(page, shared.server.url);
  await startGame(page);
  await waitForScene(page, 'MainScene');
  await passFirstLaunch(page);
  await page.screenshot({ path: join(root, 'build', 'web', 'shots', 'phone_intro.png') });
  await storeSettled(page);
  const folder = scratchFolder();
  const names = await exportStore(page, folder);
  assert.ok(names.includes('tweeko.sqlite'), `the browser keeps ${names}`);
  const desktop = runNative(join(folder, 'tweeko.sqlite'), SKIPS_TERMS);
  assert.ok(desktop.ok, desktop.output);
  assert.deepEqual(lines.filter((line) => /error|abort/i.test(line)), []);
  await page.context().close();
});

test('a store made by the desktop game plays on in the browser, and survives a reload', async () => {
  const folder = scratchFolder();
  const file = join(folder, 'tweeko.sqlite');
  const desktop = runNative(file, `${ACCEPTED}\ntap Answer2Button\nwait 0.2\nexpect key FirstTime = YES\n`);
  assert.ok(desktop.ok, desktop.output);
  const files = ['tweeko.sqlite', 'tweeko.sqlite-wal', 'tweeko.sqlite-changes']
    .filter((name) => existsSync(join(folder, name))).map((name) => [name, join(folder, name)]);

  const page = await newTouchPage(shared.browser, TABLET);
  await importStore(page, shared.server.url, files);
  for (let visit = 0; visit < 2; visit += 1) {
    await openGame(page, shared.server.url);
    await startGame(page);
    // The terms are skipped: the first launch was recorded on the desktop.
    await waitGameTime(page, 5.8);
    assert.notEqual((await status(page)).scene, 'MainScene');
    await storeSettled(page);
    await page.reload();
  }
  await page.context().close();
});

// A second tab of the game shows the child's progress but keeps nothing, so the two never write over each
// other; once the first tab is gone, the next one keeps the progress again.
test('a second tab shows the progress and keeps nothing; after the first closes, the next tab keeps it', async () => {
  const first = await newTouchPage(shared.browser, TABLET);
  const context = first.context();
  await openGame(first, shared.server.url);
  await startGame(first);
  await passFirstLaunch(first);
  await storeSettled(first);

  const second = await context.newPage();
  const secondLines = watchConsole(second);
  await openGame(second, shared.server.url);
  await startGame(second);
  // The terms are skipped: the second tab read the first launch the first tab recorded.
  await waitForScene(second, 'IntroVideo');
  assert.equal(await second.evaluate(() => tweekoPage.storage.copies), 0);
  assert.equal(secondLines.filter((line) => /another tab/.test(line)).length, 1);
  const kept = await first.evaluate(() => tweekoPage.storage.landed);
  await waitGameTime(first, 0.5);
  assert.ok(await first.evaluate(() => tweekoPage.storage.landed) >= kept, 'the first tab still keeps it');

  await first.close();
  await second.close();
  const next = await context.newPage();
  const nextLines = watchConsole(next);
  await openGame(next, shared.server.url);
  await startGame(next);
  await storeSettled(next);
  assert.deepEqual(nextLines.filter((line) => /another tab/.test(line)), []);
  await context.close();
});
