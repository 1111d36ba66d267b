// The web build's figures, side by side with the desktop game's in the same run (scripts/bench --web):
// the site's size as a static host serves it, the start to the first frame, the episode's steady frame,
// and the WebAssembly memory at its largest. It reports; it fails nothing (shared machines are noisy).
//
//   node tests/web/bench.mjs <desktop game built for release>
import { execFileSync } from 'node:child_process';
import { readFileSync, readdirSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

import {
  SEED, TABLET, launchBrowser, nativeTargets, newTouchPage, passFirstLaunch, scratchFolder, serveSite, site, status,
  tapAt, waitForScene, waitGameTime,
} from './support.mjs';

const desktopGame = process.argv[2];
const rows = [];
const report = (figure, measured, budget, holds) => rows.push({ figure, measured, budget, holds: holds ? 'yes' : 'NO' });
const mb = (bytes) => `${(bytes / 1e6).toFixed(2)} MB`;
const ms = (value) => `${value.toFixed(0)} ms`;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
// The starts are the noisiest figures (the machine's load moves them): each is the median of this many.
const START_ROUNDS = 5;

// --- size: each file compressed as a static host would serve it (brotli, the smaller of it and gzip) ---
function transferSizes() {
  let total = 0;
  let wasm = 0;
  for (const file of readdirSync(site, { recursive: true })) {
    if (statSync(join(site, file)).isDirectory()) continue;
    const bytes = readFileSync(join(site, file));
    const brotli = brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
    const size = Math.min(brotli, gzipSync(bytes, { level: 9 }).length);
    total += size;
    if (file.endsWith('.wasm')) wasm = size;
  }
  report('site, compressed', mb(total), '≤ 8 MB', total <= 8e6);
  report('.wasm, compressed', mb(wasm), '≤ 2 MB', wasm <= 2e6);
}

// --- the desktop window's first frame, as the program reports it ----------------------------------------
function desktopFirstFrame() {
  const folder = scratchFolder();
  writeFileSync(join(folder, 'one.tweeko'), 'wait 0.1\n');
  const times = [];
  for (let round = 0; round < START_ROUNDS; round += 1) {
    const began = performance.now();
    // A first start: a store and a folder for pictures of its own, both new, as the page's cold start has.
    const output = execFileSync('xvfb-run', ['-a', desktopGame, '--report-startup', '--mute', '--script',
                                             join(folder, 'one.tweeko'), '--store', join(folder, `${round}.sqlite`),
                                             '--picture-cache', join(folder, `pictures-${round}`)],
                                { encoding: 'utf8' });
    const inProgram = Number(output.match(/first frame presented, ([0-9.]+) ms/)[1]);
    times.push({ inProgram, wall: performance.now() - began });
  }
  return median(times.map((time) => time.inProgram));
}

// --- the page's first frame: from asking for the address to the frame, the play button tapped at once ---
// On the page's own clock, which starts as the browser asks for the address: until the play button is on
// the screen, then from the touch to the first frame. The test's own delays stay out of it: starting the
// navigation, seeing the button, the touch (about 0.1 s, an empty page's as much as the game's); what the
// test's clock saw, delays and all, is reported beside it.
// The page's own time of the game's line about its first frame.
function noteFirstFrame() {
  const log = console.log;
  console.log = (...args) => {
    if (window.firstFrameAt === undefined && /first frame presented/.test(String(args[0]))) {
      window.firstFrameAt = performance.now();
    }
    log.apply(console, args);
  };
}

async function pageFirstFrame(page, url, visit) {
  const shown = new Promise((resolve) => {
    const listen = (message) => {
      const found = message.text().match(/first frame presented, ([0-9.]+) ms/);
      if (!found) return;
      page.off('console', listen);
      resolve(performance.now());
    };
    page.on('console', listen);
  });
  const began = performance.now();
  await visit(url + '?seed=' + SEED);
  // Looked for at every frame of the page: a wait for the selector polls at widening intervals (the
  // fifth half a second after the fourth), which would add up to that much to a start ready just after
  // a poll.
  await page.waitForFunction(() => !document.getElementById('start').hidden, null, { polling: 'raf' });
  await page.tap('#play');
  const framed = await shown;
  const clock = await page.evaluate(async () => {
    const at = (name) => performance.getEntriesByName(name)[0].startTime;
    const first = (type) => new Promise((resolve) => {
      new PerformanceObserver((list, observer) => {
        observer.disconnect();
        resolve(list.getEntries()[0]);
      }).observe({ type, buffered: true });
    });
    // When the play button's picture was first on the screen (index.html times it), and the touch.
    const [button, touch] = await Promise.all([first('element'), first('first-input')]);
    return { runtime: at('tweeko-runtime'), setUp: at('tweeko-ready'), buttonShown: button.renderTime,
             touch: touch.startTime, firstFrame: window.firstFrameAt };
  });
  return { ...clock, afterTouch: clock.firstFrame - clock.touch, total: clock.buttonShown + clock.firstFrame - clock.touch,
           seenByTest: framed - began };
}

function startRow(figure, rounds, budget, holds) {
  const at = (key) => ms(median(rounds.map((round) => round[key])));
  const total = median(rounds.map((round) => round.total));
  report(figure, `${ms(total)} (play button at ${at('buttonShown')}, first frame ${at('afterTouch')} after the touch; ` +
         `module and files at ${at('runtime')}, game set up at ${at('setUp')}; the test's clock: ${at('seenByTest')})`,
         budget, holds(total));
}

async function startFigures(browser, server, desktop) {
  const cold = [];
  const repeat = [];
  for (let round = 0; round < START_ROUNDS; round += 1) {
    const page = await newTouchPage(browser, TABLET);
    await page.addInitScript(noteFirstFrame);
    cold.push(await pageFirstFrame(page, server.url, (url) => page.goto(url)));
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    repeat.push(await pageFirstFrame(page, server.url, (url) => page.goto(url)));
    await page.context().close();
  }
  report('desktop window, first frame', ms(desktop), '', true);
  startRow('page, cold start to first frame', cold, `≤ 1500 ms and ≤ 3 × desktop (${ms(3 * desktop)})`,
           (total) => total <= 1500 && total <= 3 * desktop);
  startRow('page, repeat visit to first frame', repeat, '≤ 800 ms', (total) => total <= 800);
}

// --- a steady frame of an episode ------------------------------------------------------------------------
const TO_EPISODE = 'wait 5.8\ndrag TermsScrollBar to @1550,150\ntap AcceptButton\ntap Answer2Button\nwait 3\n' +
                   'tap SkipButton\nwait 0.5\ntap TobuButton\ntap GoButton\nwait 4.8\ntap BB\nwait 4';

// The desktop game's frame in the same episode: more frames, less the run without them. Headless (6,000
// frames, as its step is short), the step alone; in its window (600 frames) (on this machine Xvfb, drawn by SDL's software renderer), the processor
// time of the whole program per frame, drawing included.
function desktopEpisodeFrames() {
  const folder = scratchFolder();
  const script = (name, text) => {
    writeFileSync(join(folder, name), text);
    return join(folder, name);
  };
  const without = script('to.tweeko', `${TO_EPISODE}\n`);
  const withFrames = script('on.tweeko', `${TO_EPISODE}\nframes 600\n`);
  const withManyFrames = script('many.tweeko', `${TO_EPISODE}\nframes 6000\n`);
  const headless = (file) => {
    const began = performance.now();
    execFileSync(desktopGame, ['--headless', '--seed', SEED, '--script', file]);
    return performance.now() - began;
  };
  const step = median([0, 1, 2, 3, 4].map(() => (headless(withManyFrames) - headless(without)) / 6000));
  // Processor milliseconds (user and system) of a run in a window, each on a fresh store of its own.
  const windowCpu = (file, store) => {
    const text = execFileSync('xvfb-run', ['-a', 'bash', '-c',
      `TIMEFORMAT='%U %S'; { time "$0" "$@" >/dev/null 2>&1; } 2>&1`, desktopGame, '--mute', '--seed', SEED,
      '--store', join(folder, store), '--script', file], { encoding: 'utf8' });
    const [user, system] = text.trim().split('\n').pop().split(' ').map(Number);
    return (user + system) * 1000;
  };
  const window = (windowCpu(withFrames, 'a.sqlite') - windowCpu(without, 'b.sqlite')) / 600;
  return { step, window };
}

async function episodeFigures(browser, server, desktop) {
  const picking = nativeTargets('wait 5.8\ndrag TermsScrollBar to @1550,150\ntap AcceptButton\ntap Answer2Button\nwait 3\n' +
                                'tap SkipButton\nwait 0.5');
  const intro = nativeTargets('wait 5.8\ndrag TermsScrollBar to @1550,150\ntap AcceptButton\ntap Answer2Button\nwait 3');
  const home = nativeTargets(TO_EPISODE.split('\ntap BB')[0]);
  const page = await newTouchPage(browser, TABLET);
  await page.goto(server.url + '?seed=' + SEED);
  await page.waitForSelector('#play', { state: 'visible' });
  await page.tap('#play');
  await passFirstLaunch(page);
  await tapAt(page, intro.get('SkipButton'));
  await waitForScene(page, 'menuselect');
  await tapAt(page, picking.get('TobuButton'));
  await tapAt(page, picking.get('GoButton'));
  await waitForScene(page, 'Home');
  await waitGameTime(page, 3);
  await tapAt(page, home.get('BB'));
  await page.waitForFunction(() => !['Home', 'menuselect'].includes(tweekoPage.status().scene), null, { timeout: 10000 });
  const scene = (await status(page)).scene;
  await waitGameTime(page, 1);
  const from = await status(page);
  let longest = 0;
  for (let second = 0; second < 6; second += 1) {
    await page.waitForTimeout(1000);
    longest = Math.max(longest, (await status(page)).longestFrameMs);
  }
  const to = await status(page);
  const frame = (to.totalFrameMs - from.totalFrameMs) / (to.steppedFrames - from.steppedFrames);
  const memory = await page.evaluate(() => Module.HEAP8.length);
  report(`desktop, a frame of episode ${scene}, headless (the step alone)`, `${desktop.step.toFixed(3)} ms`, '', true);
  report(`desktop, a frame of episode ${scene} in its window (processor time, drawing included)`,
         `${desktop.window.toFixed(3)} ms`, '', true);
  report(`page, a frame of episode ${scene} (the game's thread: step and drawing calls)`, `${frame.toFixed(3)} ms`,
         `≤ 2 × desktop window (${(2 * desktop.window).toFixed(3)} ms)`, frame <= 2 * desktop.window);
  report('page, longest frame after the scene\'s first second', `${longest.toFixed(1)} ms`, '≤ 50 ms', longest <= 50);
  report('page, WebAssembly memory at its largest', mb(memory), '≤ 150 MB', memory <= 150e6);
  await page.context().close();
}

const server = await serveSite();
const browser = await launchBrowser();
try {
  transferSizes();
  await startFigures(browser, server, desktopFirstFrame());
  await episodeFigures(browser, server, desktopEpisodeFrames());
} finally {
  await browser.close();
  server.stop();
}
console.log('| figure | measured | budget | holds |');
console.log('|---|---|---|---|');
for (const row of rows) console.log(`| ${row.figure} | ${row.measured} | ${row.budget} | ${row.holds} |`);
