// What the browser tests share: the site served as a static host would, Debian's chromium driven by
// playwright-core with touch, the game's screen points turned into the page's, real touches and drags,
// and the native game, which tells where its objects are and reads a store the browser made.
import { execFile, execFileSync, spawn } from 'node:child_process';
import { copyFileSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

import { after, before } from 'node:test';

import { chromium } from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));
export const root = join(here, '..', '..');
export const site = join(root, 'build', 'web', 'site');
export const nativeGame = join(root, 'build', 'dev', 'app', 'tweeko');
// The seed of the desktop's scripted runs, so that the parents' sums are the same in both.
export const SEED = '519872';

export const TABLET = { width: 1024, height: 768 };
export const PHONE = { width: 844, height: 390 };
const SCREEN = { width: 1920, height: 1080 };

export function scratchFolder() {
  return mkdtempSync(join(tmpdir(), 'tweeko-web-'));
}

// The site on a free port of this machine.
export async function serveSite() {
  const server = spawn(process.execPath, [join(root, 'platform', 'web', 'serve.mjs'), site, '0'],
                       { stdio: ['ignore', 'pipe', 'inherit'] });
  const line = await new Promise((resolve, reject) => {
    server.stdout.once('data', (data) => resolve(String(data)));
    server.once('exit', () => reject(new Error('the site server stopped')));
  });
  return { url: line.match(/http:\/\/\S+/)[0], stop: () => server.kill() };
}

const LAUNCH = {
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--autoplay-policy=user-gesture-required'],
};

function contextOptions(size, deviceScaleFactor = 2) {
  return { viewport: size, hasTouch: true, isMobile: true, deviceScaleFactor };
}

export async function launchBrowser() {
  return chromium.launch(LAUNCH);
}

// A browser whose storage lives in `profile` and outlives its process.
export async function launchProfile(profile, size = TABLET) {
  return chromium.launchPersistentContext(profile, { ...LAUNCH, ...contextOptions(size) });
}

// A tablet's or phone's page; `deviceScaleFactor` device pixels to a CSS pixel (2: a sharp screen).
export async function newTouchPage(browser, size = TABLET, deviceScaleFactor = 2) {
  const context = await browser.newContext(contextOptions(size, deviceScaleFactor));
  return context.newPage();
}

// Collects the page's console lines, for the tests to look through.
export function watchConsole(page) {
  const lines = [];
  page.on('console', (message) => lines.push(message.text()));
  page.on('pageerror', (error) => lines.push('page error: ' + error.message));
  return lines;
}

export async function openGame(page, url, seed = SEED) {
  await page.goto(url + '?seed=' + seed);
  await page.waitForSelector('#play', { state: 'visible', timeout: 30000 });
}

export async function status(page) {
  return page.evaluate(() => tweekoPage.status());
}

// The child's first tap: the play button.
export async function startGame(page) {
  await page.tap('#play');
  await page.waitForFunction(() => tweekoPage.status().frames > 0);
}

export async function waitForScene(page, scene, timeout = 15000) {
  await page.waitForFunction((name) => tweekoPage.status().scene === name, scene, { timeout });
}

// Waits `seconds` of the game's own time (which stands still while the game is paused).
export async function waitGameTime(page, seconds) {
  const from = (await status(page)).gameTime;
  await page.waitForFunction((until) => tweekoPage.status().gameTime >= until, from + seconds, { timeout: 60000 });
}

// A point of the game's 1920 x 1080 screen (origin bottom-left) where the page shows it: the canvas
// fills the window and the game is letterboxed into it.
export function pagePoint(size, [x, y]) {
  const scale = Math.min(size.width / SCREEN.width, size.height / SCREEN.height);
  const left = (size.width - SCREEN.width * scale) / 2;
  const top = (size.height - SCREEN.height * scale) / 2;
  return { x: left + x * scale, y: top + (SCREEN.height - y) * scale };
}

// The page's size in CSS pixels, also for pages of a browser this test did not set up.
async function viewSize(page) {
  return page.viewportSize() || page.evaluate(() => ({ width: innerWidth, height: innerHeight }));
}

// One finger's touches, as the browser's touch screen sends them.
async function touches(page, points, seconds) {
  const cdp = await page.context().newCDPSession(page);
  const touch = (type, point) => cdp.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: point ? [{ x: point.x, y: point.y, id: 1 }] : [],
  });
  await touch('touchStart', points[0]);
  for (const point of points.slice(1)) {
    await page.waitForTimeout((seconds * 1000) / (points.length - 1));
    await touch('touchMove', point);
  }
  await touch('touchEnd', null);
  await cdp.detach();
}

export async function tapAt(page, point) {
  await touches(page, [pagePoint(await viewSize(page), point)], 0);
}

// A finger put down at `from`, moved to `to` over `seconds`, lifted: real touch events.
export async function dragAt(page, from, to, seconds = 0.5) {
  const size = await viewSize(page);
  const a = pagePoint(size, from);
  const b = pagePoint(size, to);
  const steps = Math.max(2, Math.round(seconds * 30));
  const points = [a];
  for (let step = 1; step <= steps; step += 1) {
    const t = step / steps;
    points.push({ x: a.x + (b.x - a.x) * t, y: a.y + (b.y - a.y) * t });
  }
  await touches(page, points, seconds);
}

// Until the page's game has stepped `frame` frames (its frame count runs on while game time stands still),
// or has closed and steps no more.
export async function reachFrame(page, frame) {
  await page.waitForFunction((until) => tweekoPage.status().frames >= until || !document.getElementById('goodbye').hidden,
                             frame, { timeout: 120000, polling: 'raf' });
}

// The page notes the game's frame count as each touch reaches it (in this and every later visit of the
// page), so that a driver can put every touch into a game frame of its own without asking after each one.
export async function noteTouches(page) {
  await page.addInitScript(() => {
    window.tweekoTouches = { count: 0, arrived: -1 };
    for (const type of ['touchstart', 'touchmove', 'touchend', 'touchcancel']) {
      document.addEventListener(type, () => {
        tweekoTouches.count += 1;
        tweekoTouches.arrived = tweekoPage.status().frames;
      }, { capture: true, passive: true });
    }
  });
}

// One finger by the game's frames, as the desktop's scripted drags go, on a page that notes its touches:
// down on the first of the game's screen points once the game has stepped `frame` frames, on to each next
// point a frame later, lifted a frame after the last. Each touch waits besides for a frame stepped since
// the one before it arrived, so that no two reach the game in one frame (a piece let go in the frame its
// last move arrives lies a move short). The frame count the lift arrived at.
export async function fingerByFrames(page, points, frame) {
  const size = await viewSize(page);
  const touches = [...points.map((point, index) => [index === 0 ? 'touchStart' : 'touchMove', point]), ['touchEnd']];
  const cdp = await page.context().newCDPSession(page);
  const before = await page.evaluate(() => tweekoTouches.count);
  const sent = [];
  for (const [index, [type, point]] of touches.entries()) {
    await page.waitForFunction(([until, count]) => {
      const { frames } = tweekoPage.status();
      return tweekoTouches.count === count && frames >= until && frames > tweekoTouches.arrived;
    }, [frame + index, before + index], { timeout: 120000, polling: 'raf' });
    const at = point && pagePoint(size, point);
    // Not waited for: the next touch waits for this one to arrive.
    sent.push(cdp.send('Input.dispatchTouchEvent', { type, touchPoints: at ? [{ x: at.x, y: at.y, id: 1 }] : [] }));
  }
  await Promise.all(sent);
  await page.waitForFunction((count) => tweekoTouches.count === count, before + touches.length, { polling: 'raf' });
  await cdp.detach();
  return page.evaluate(() => tweekoTouches.arrived);
}

// Where the native game, headless on the same seed, shows its objects after `script`: name (and path of
// names) to the point a finger would touch.
export function nativeTargets(script) {
  const folder = scratchFolder();
  writeFileSync(join(folder, 'targets.tweeko'), script + '\ndump\n');
  const dump = execFileSync(nativeGame, ['--headless', '--seed', SEED, '--script', join(folder, 'targets.tweeko')],
                            { encoding: 'utf8' });
  return targetsOf(dumpObjects(dump.split('\n')));
}

// The objects of one native `dump`, in its order: name, path of names, world position and touch point.
export function dumpObjects(lines) {
  const objects = [];
  const parents = [];
  for (const line of lines) {
    const found = line.match(/^( *)(\S.*?)(?: \[[^\]]*\])? pos=\((-?[0-9.]+), (-?[0-9.]+), \S+\) @(-?[0-9.]+),(-?[0-9.]+)/);
    if (!found) continue;
    parents.length = found[1].length / 2;
    parents.push(found[2]);
    objects.push({ name: found[2], path: parents.join('/'), position: [Number(found[3]), Number(found[4])],
                   point: [Number(found[5]), Number(found[6])] });
  }
  return objects;
}

// Name (the first object of that name) and path of names to the point a finger would touch.
export function targetsOf(objects) {
  const targets = new Map();
  for (const object of objects) {
    if (!targets.has(object.name)) targets.set(object.name, object.point);
    targets.set(object.path, object.point);
  }
  return targets;
}

// The store's files as IndexedDB holds them, written into `folder`; the names of the files.
export async function exportStore(page, folder) {
  const files = await page.evaluate(() => new Promise((resolve, reject) => {
    const request = indexedDB.open('tweeko', 1);
    request.onsuccess = () => {
      const transaction = request.result.transaction('files', 'readonly');
      const store = transaction.objectStore('files');
      const keys = store.getAllKeys();
      const values = store.getAll();
      transaction.oncomplete = () => resolve(keys.result.map((name, i) => [name, Array.from(values.result[i])]));
    };
    request.onerror = () => reject(request.error);
  }));
  for (const [name, bytes] of files) writeFileSync(join(folder, name), Buffer.from(bytes));
  return files.map(([name]) => name);
}

// Puts a store's files into the site's IndexedDB before the game is opened, as a visit would have left them.
export async function importStore(page, url, files) {
  await page.goto(url + 'manifest.webmanifest');
  const entries = files.map(([name, file]) => [name, Array.from(readFileSync(file))]);
  await page.evaluate((list) => new Promise((resolve, reject) => {
    const request = indexedDB.open('tweeko', 1);
    request.onupgradeneeded = () => request.result.createObjectStore('files');
    request.onsuccess = () => {
      const transaction = request.result.transaction('files', 'readwrite');
      for (const [name, bytes] of list) transaction.objectStore('files').put(new Uint8Array(bytes), name);
      transaction.oncomplete = () => {
        request.result.close();
        resolve();
      };
      transaction.onerror = () => reject(transaction.error);
    };
    request.onerror = () => reject(request.error);
  }), entries);
}

// Runs a script of the automation language with the native game on the store file; its output, and
// whether every expectation held.
export function runNative(storeFile, script) {
  const folder = scratchFolder();
  writeFileSync(join(folder, 'check.tweeko'), script);
  try {
    const output = execFileSync(nativeGame, ['--headless', '--seed', SEED, '--store', storeFile, '--script',
                                             join(folder, 'check.tweeko')], { encoding: 'utf8', stdio: 'pipe' });
    return { ok: true, output };
  } catch (error) {
    return { ok: false, output: String(error.stdout) + String(error.stderr) };
  }
}

const runFile = promisify(execFile);

// runNative without holding up the tests' other pages while the native game plays; the store is optional
// (without one the progress stays in memory). Dumps of a long script can run to megabytes.
export async function playNative(script, { seed = SEED, store } = {}) {
  const folder = scratchFolder();
  const file = join(folder, 'script.tweeko');
  writeFileSync(file, script);
  const args = ['--headless', '--seed', String(seed), '--script', file, ...(store ? ['--store', store] : [])];
  try {
    const { stdout } = await runFile(nativeGame, args, { encoding: 'utf8', maxBuffer: 1 << 30 });
    return { ok: true, output: stdout };
  } catch (error) {
    return { ok: false, output: String(error.stdout) + String(error.stderr) };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// A store's files beside its database as the game leaves them: the write-ahead log and the log of changes.
const STORE_FILES = ['', '-wal', '-changes'];

// A copy of the store at `file` (none: a fresh store) as tweeko.sqlite in `folder`, the name the browser
// gives it; the copy's path.
export function copyStore(file, folder) {
  const copy = join(folder, 'tweeko.sqlite');
  for (const suffix of file ? STORE_FILES : []) {
    if (existsSync(file + suffix)) copyFileSync(file + suffix, copy + suffix);
  }
  return copy;
}

// The files of the store at `file`, named as the browser keeps them, for importStore.
export function storeFiles(file) {
  return STORE_FILES.filter((suffix) => existsSync(file + suffix)).map((suffix) => ['tweeko.sqlite' + suffix, file + suffix]);
}

// The store's keys with their kinds and values. Opening the file in the game folds its log of changes into
// its rows, so every store is read as the game would read it.
export async function storeRows(file) {
  const opened = await playNative('frames 0', { store: file });
  if (!opened.ok) throw new Error(`the game cannot open ${file}: ${opened.output}`);
  const { stdout } = await runFile('sqlite3', ['-readonly', file, 'select key, kind, value from progress order by key'],
                                   { encoding: 'utf8' });
  return stdout;
}

// Until the copies of the store the page asked for have all landed in IndexedDB.
export async function storeSettled(page) {
  await page.waitForFunction(() => tweekoPage.storage.landed === tweekoPage.storage.copies && tweekoPage.storage.copies > 0);
}

// The first launch by touch: the terms scrolled to the end and accepted, the parents' sum answered (with
// the desktop's seed, the first sum's answer stands on the second button); the intro video comes next.
export async function passFirstLaunch(page) {
  const terms = nativeTargets('wait 5.8');
  const gate = nativeTargets('wait 5.8\ndrag TermsScrollBar to @1550,150\ntap AcceptButton');
  await waitGameTime(page, 5.8);
  await dragAt(page, terms.get('TermsScrollBar'), [1550, 150]);
  await tapAt(page, terms.get('AcceptButton'));
  await page.waitForTimeout(300);
  await tapAt(page, gate.get('Answer2Button'));
  await waitForScene(page, 'IntroVideo');
}

// The site served and a browser launched for a file of tests, both gone once its tests have run.
export function siteAndBrowser() {
  const shared = {};
  before(async () => {
    shared.server = await serveSite();
    shared.browser = await launchBrowser();
  });
  after(async () => {
    await shared.browser.close();
    shared.server.stop();
  });
  return shared;
}

// In the page: its visibility as the browser reports it when the child switches away (true) and back.
function reportVisibility(isHidden) {
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (isHidden ? 'hidden' : 'visible') });
  Object.defineProperty(document, 'hidden', { configurable: true, get: () => isHidden });
  document.dispatchEvent(new Event('visibilitychange'));
}

export async function setHidden(page, hidden) {
  await page.evaluate(reportVisibility, hidden);
}

// The child switches away once the game has stepped `frame` frames: the page goes hidden in the browser
// frame that sees the count, and the game, which holds its time while hidden, steps no further. The frames
// it stepped in all (a browser frame may step two).
export async function hideAtFrame(page, frame) {
  await page.waitForFunction(`(tweekoPage.status().frames >= ${frame} || !document.getElementById('goodbye').hidden) &&
                              ((${reportVisibility})(true), true)`, undefined, { timeout: 120000, polling: 'raf' });
  // The game takes the news at the start of its next browser frame.
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  return (await status(page)).frames;
}
