// The desktop's end-to-end scripts played in the browser by touch: each leaves the store the native run
// of the same script leaves.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';

import { playScript, withoutShots } from './script_driver.mjs';
import {
  TABLET, exportStore, newTouchPage, openGame, root, runNative, scratchFolder, siteAndBrowser, startGame,
  storeSettled, watchConsole,
} from './support.mjs';

const shared = siteAndBrowser();

// The store's keys with their kinds and values. Opening the file in the game folds its log of changes
// into its rows, so both stores are read as the game would read them.
function storeRows(file) {
  const opened = runNative(file, 'frames 0');
  assert.ok(opened.ok, opened.output);
  return execFileSync('sqlite3', ['-readonly', file, 'select key, kind, value from progress order by key'],
                      { encoding: 'utf8' });
}

for (const name of ['first_launch', 'back_key']) {
  test(`${name}.tweeko played by touch in the browser leaves the native run's store`, async () => {
    const script = readFileSync(join(root, 'tests', 'e2e', `${name}.tweeko`), 'utf8');
    const folder = scratchFolder();
    const native = join(folder, 'native.sqlite');
    const desktop = runNative(native, withoutShots(script));
    assert.ok(desktop.ok, desktop.output);

    const page = await newTouchPage(shared.browser, TABLET);
    const lines = watchConsole(page);
    await openGame(page, shared.server.url);
    await startGame(page);
    await playScript(page, script, { shots: folder });
    await storeSettled(page);
    const browser = join(folder, 'browser');
    mkdirSync(browser);
    await exportStore(page, browser);
    assert.equal(storeRows(join(browser, 'tweeko.sqlite')), storeRows(native));
    assert.deepEqual(lines.filter((line) => /error|abort/i.test(line)), []);
    await page.context().close();
  });
}
