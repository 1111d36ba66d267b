// What the browser tests share: the site served as a static host would, Debian's chromium driven by
// playwright-core with touch, the game's screen points turned into the page's, real touches and drags,
// and the native game, which tells where its objects are and reads a store the browser made.
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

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

function contextOptions(size) {
  return { viewport: size, hasTouch: true, isMobile: true, deviceScaleFactor: 2 };
}

export async function launchBrowser() {
  return chromium.launch(LAUNCH);
}

// A browser whose storage lives in `profile` and outlives its process.
export async function launchProfile(profile, size = TABLET) {
  return chromium.launchPersistentContext(profile, { ...LAUNCH, ...contextOptions(size) });
}

export async function newTouchPage(browser, size = TABLET) {
  const context = await browser.newContext(contextOptions(size));
  return context.newPage();
}

// Collects the page's console lines, for the tests to look through.
export function watchConsole(page) {
  const lines = [];
  page.on('console', (message) => lines.push(message.text()));
  page.on('pageerror', (error) => lines.push('page error: ' + error.message));
  return lines;
}

export async function openGame(page, url) {
  await page.goto(url + '?seed=' + SEED);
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

// Where the native game, headless on the same seed, shows its objects after `script`: name (and path of
// names) to the point a finger would touch.
export function nativeTargets(script) {
  const folder = scratchFolder();
  writeFileSync(join(folder, 'targets.tweeko'), script + '\ndump\n');
  const dump = execFileSync(nativeGame, ['--headless', '--seed', SEED, '--script', join(folder, 'targets.tweeko')],
                            { encoding: 'utf8' });
  const targets = new Map();
  const parents = [];
  for (const line of dump.split('\n')) {
    const found = line.match(/^( *)(\S.*?)(?: \[[^\]]*\])? pos=\S+ \S+ \S+ @(-?[0-9.]+),(-?[0-9.]+)/);
    if (!found) continue;
    const depth = found[1].length / 2;
    parents.length = depth;
    parents.push(found[2]);
    const point = [Number(found[3]), Number(found[4])];
    if (!targets.has(found[2])) targets.set(found[2], point);
    targets.set(parents.join('/'), point);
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

// The page's visibility as the browser reports it when the child switches away and back.
export async function setHidden(page, hidden) {
  await page.evaluate((isHidden) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (isHidden ? 'hidden' : 'visible') });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => isHidden });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}
