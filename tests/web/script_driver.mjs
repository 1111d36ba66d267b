// Plays a script of the game's automation language (docs/automation.md) in the browser, with real input:
// taps and drags as touches, the back key as the browser's back, the wheel and keys as the mouse and
// keyboard do. Each input goes in at the frame the script gives it (the game's own frame count, which
// runs on also while game time stands still), so the page lives the script's timeline. Where a named
// target lies comes from the native game, run headless on the same seed up to that line. The page shows
// only its scene, so the driver checks the scene expectations itself; the other expectations are the
// native run's to check, and the store the browser keeps at the end is compared with the native one.
import { join } from 'node:path';

import { dragAt, nativeTargets, status, tapAt } from './support.mjs';

const FRAME = 1 / 60;

// Seconds as the runner counts them: the frames that cover them.
function framesFor(seconds) {
  return Math.ceil(seconds / FRAME - 1e-6);
}

// One line's words, with double-quoted words kept whole; a # outside quotes starts a comment.
function wordsOf(line) {
  const words = [];
  const pattern = /"([^"]*)"|(#.*)|(\S+)/g;
  for (let found = pattern.exec(line); found; found = pattern.exec(line)) {
    if (found[2] !== undefined) break;
    words.push(found[1] !== undefined ? found[1] : found[3]);
  }
  return words;
}

export function parseScript(text) {
  return text.split('\n').map((line, index) => ({ number: index + 1, text: line, words: wordsOf(line) }))
    .filter((command) => command.words.length > 0);
}

function isPoint(target) {
  return /^@-?[0-9.]+,-?[0-9.]+$/.test(target);
}

function pointOf(target) {
  return target.slice(1).split(',').map(Number);
}

// The target's point in a native dump: its name, or the end of its path of names.
function findIn(targets, target) {
  if (targets.has(target)) return targets.get(target);
  for (const [path, point] of targets) {
    if (path.endsWith('/' + target)) return point;
  }
  return undefined;
}

function scriptLine(words) {
  return words.map((word) => (/[\s#]/.test(word) || word === '' ? `"${word}"` : word)).join(' ');
}

// Every named target of the script's inputs, resolved where the native game shows it just before that line.
function resolveTargets(commands) {
  const points = new Map();
  for (const [at, command] of commands.entries()) {
    const [kind] = command.words;
    const named = kind === 'tap' || kind === 'move' ? [command.words[1]]
      : kind === 'drag' || kind === 'touch-drag' ? [command.words[1], command.words[3]] : [];
    const wanted = named.filter((target) => !isPoint(target));
    if (wanted.length === 0) continue;
    const before = commands.slice(0, at).filter((line) => line.words[0] !== 'shot').map((line) => scriptLine(line.words));
    const targets = nativeTargets(before.join('\n'));
    for (const target of wanted) {
      const point = findIn(targets, target);
      if (!point) throw new Error(`script line ${command.number}: ${target} is not shown there natively`);
      points.set(`${at}:${target}`, point);
    }
  }
  return points;
}

// Until the page's game has stepped `frame` frames.
async function reachFrame(page, frame) {
  await page.waitForFunction((until) => tweekoPage.status().frames >= until, frame, { timeout: 120000, polling: 'raf' });
}

async function expectScene(page, command, scene) {
  if (/^[0-9]+$/.test(scene)) throw new Error(`script line ${command.number}: the page tells its scene by name only`);
  const wanted = (now) => now.scene === scene;
  // An input's effect may take the page a frame or two longer than the native run.
  for (let tries = 0; tries < 30; tries += 1) {
    if (wanted(await status(page))) return;
    await page.waitForTimeout(50);
  }
  throw new Error(`script line ${command.number}: ${command.text}: unmet: the scene is ${(await status(page)).scene}`);
}

// Plays `text` on a started game page; `shots` is where a shot's screenshot goes. What was left to the
// native run is returned, one line each, so a test can say what the browser did not check itself.
export async function playScript(page, text, { shots }) {
  const commands = parseScript(text);
  const points = resolveTargets(commands);
  const at = (index, target) => (isPoint(target) ? pointOf(target) : points.get(`${index}:${target}`));
  const leftToNative = [];
  let frame = 0;
  // The browser puts its back entry back only at the next touch: a second back before one leaves the page.
  let backArmed = true;
  for (const [index, command] of commands.entries()) {
    const [kind, ...rest] = command.words;
    switch (kind) {
      case 'wait': frame += framesFor(Number(rest[0])); break;
      case 'frames': frame += Number(rest[0]); break;
      case 'tap':
        await reachFrame(page, frame);
        await tapAt(page, at(index, rest[0]));
        backArmed = true;
        frame += 2;
        break;
      case 'drag':
      case 'touch-drag': {
        const seconds = rest[3] === undefined ? 0.5 : Number(rest[3]);
        await reachFrame(page, frame);
        await dragAt(page, at(index, rest[0]), at(index, rest[2]), seconds);
        backArmed = true;
        frame += 2 + Math.max(1, framesFor(seconds));
        break;
      }
      case 'move': {
        await reachFrame(page, frame);
        const [x, y] = at(index, rest[0]);
        const box = await page.evaluate(() => ({ width: innerWidth, height: innerHeight }));
        const scale = Math.min(box.width / 1920, box.height / 1080);
        await page.mouse.move((box.width - 1920 * scale) / 2 + x * scale, (box.height - 1080 * scale) / 2 + (1080 - y) * scale);
        frame += 1;
        break;
      }
      case 'queue':
        await reachFrame(page, frame);
        if (rest[0] === 'wheel') {
          // A notch is 100 pixels of the page's wheel; a positive notch turns away, up the text.
          await page.mouse.wheel(0, -100 * Number(rest[1]));
        } else if (rest[0] === 'scroll-key') {
          const keys = { up: 'ArrowUp', down: 'ArrowDown', 'page-up': 'PageUp', 'page-down': 'PageDown', home: 'Home', end: 'End' };
          await page.keyboard.press(keys[rest[1]]);
        } else {
          throw new Error(`script line ${command.number}: ${command.text}: not played in the browser`);
        }
        break;
      case 'back':
        await reachFrame(page, frame);
        if (backArmed) {
          await page.goBack({ waitUntil: 'commit' });
          backArmed = false;
        } else {
          leftToNative.push(`${command.number}: ${command.text} (the browser has no back entry before the next touch)`);
        }
        frame += 1;
        break;
      case 'shot':
        await reachFrame(page, frame);
        await page.screenshot({ path: join(shots, rest[0] + '.png') });
        break;
      case 'dump': break;
      case 'expect':
        await reachFrame(page, frame);
        if (rest[0] === 'scene') await expectScene(page, command, rest[1]);
        else if (rest[0] === 'quit') await page.waitForSelector('#goodbye', { state: 'visible', timeout: 10000 });
        else leftToNative.push(`${command.number}: ${command.text}`);
        break;
      default:
        throw new Error(`script line ${command.number}: ${command.text}: not played in the browser`);
    }
  }
  await reachFrame(page, frame);
  return leftToNative;
}

// A script's text with its screenshots left out, for a native run that needs no pictures.
export function withoutShots(text) {
  return text.split('\n').filter((line) => wordsOf(line)[0] !== 'shot').join('\n');
}

