// Plays a script of the game's automation language (docs/automation.md) in the browser, with real input:
// taps and drags as touches, the back key as the browser's back, the wheel and keys as the mouse and
// keyboard do. The script's timeline is the game's own frame count (which runs on also while game time
// stands still), counted from the input before: every touch reaches the game in a frame of its own, and an
// input the page takes in late moves the ones after it by as much. Where a named target lies comes from
// the native game, run headless on the same seed and store up to that line. The page shows only its scene,
// so the driver checks the scene expectations itself; the other expectations are the native run's to check,
// and the store the browser keeps at the end is compared with the native one.
//
// `solve` is the runner's own: it finds the puzzle's pieces in the game and drags them. The driver plays it
// as the same drags written out in the language (prepareScript), and checks on the native game that the
// written-out script leaves the world and the store exactly as `solve` does. A drag off the screen (solve
// carries a star beside the items while the camera looks at a board) is no finger's: it is left out.
import { mkdtempSync, rmSync } from 'node:fs';
import { join } from 'node:path';

import {
  copyStore, dumpObjects, fingerByFrames, hideAtFrame, pagePoint, playNative, reachFrame, scratchFolder, status, storeRows,
  targetsOf,
} from './support.mjs';

const FRAME = 1 / 60;
// solve's own figures (app/script_runner.cpp): a piece is dragged over 0.3 s and settles for 40 frames;
// gliding pieces are waited for 6 frames at a time, 300 frames at most.
const SOLVE_DRAG = '0.3';
const SOLVE_SETTLE = 40;
const GLIDE_STEP = 6;
const GLIDE_STEPS = 50;
const SCREEN = { width: 1920, height: 1080 };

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

function parseScript(text) {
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

function nativeText(commands) {
  return commands.filter((command) => command.words[0] !== 'shot').map((command) => scriptLine(command.words)).join('\n');
}

// The named targets of an input.
function namedTargets(words) {
  const [kind] = words;
  const named = kind === 'tap' || kind === 'move' || kind === 'press' ? [words[1]]
    : kind === 'drag' || kind === 'touch-drag' ? [words[1], words[3]] : [];
  return named.filter((target) => !isPoint(target));
}

// A native run's output of dumps that each came twice in a row (the language has no other mark between
// two dumps): the dumps, each as its lines.
function pairedDumps(output) {
  const lines = output.split('\n');
  if (lines.at(-1) === '') lines.pop();
  const dumps = [];
  const twice = (at, size) => lines.slice(at, at + size).every((line, i) => line === lines[at + size + i]);
  for (let at = 0; at < lines.length;) {
    let size = 1;
    while (at + 2 * size <= lines.length && !(lines[at + size] === lines[at] && twice(at, size))) size += 1;
    if (at + 2 * size > lines.length) throw new Error(`the native dumps do not pair up from line ${at + 1}`);
    dumps.push(lines.slice(at, at + size));
    at += 2 * size;
  }
  return dumps;
}

const DUMP_TWICE = [{ words: ['dump'] }, { words: ['dump'] }];

async function nativeDumps(commands, options, count) {
  const run = await playNative(nativeText(commands), options);
  if (!run.ok) throw new Error(`the native game did not play the script: ${run.output}`);
  const dumps = pairedDumps(run.output);
  if (dumps.length !== count) throw new Error(`the native game dumped ${dumps.length} times, not ${count}`);
  return dumps;
}

const samePlace = (a, b) => a[0] === b[0] && a[1] === b[1];

// The open puzzle in a dump: each shown piece (…PieceN in its board's …Pieces) with its board's …PlaceN
// and the board's start points, and each star beside the items (StarN) with its StarPlaceN.
function puzzleOf(objects) {
  const byPath = new Map(objects.map((object) => [object.path, object]));
  const pieces = [];
  for (const object of objects) {
    const found = object.path.match(/^(.*)\/([^/]*)Pieces\/[^/]*Piece([0-9]+)$/);
    if (!found) continue;
    const place = byPath.get(`${found[1]}/${found[2]}Place${found[3]}`);
    const starts = objects.filter((other) => other.path.startsWith(`${found[1]}/${found[2]}Start`));
    if (place) pieces.push({ object, place, starts });
  }
  const stars = [];
  for (const object of objects) {
    const found = object.path.match(/^Star([0-9]+)$/);
    const place = found && byPath.get(`StarPlace${found[1]}`);
    if (place) stars.push({ object, place });
  }
  return { pieces, stars };
}

// A piece that is neither in its place nor on a start point is still gliding to where the shuffle sent it.
function gliding({ pieces }) {
  return pieces.some(({ object, place, starts }) => !samePlace(object.position, place.position) &&
                                                    !starts.some((start) => samePlace(object.position, start.position)));
}

const free = ({ object, place }) => !samePlace(object.position, place.position);

const GLIDE_PROBE = [...DUMP_TWICE, ...Array.from({ length: GLIDE_STEPS }, () => [{ words: ['frames', String(GLIDE_STEP)] }, ...DUMP_TWICE]).flat()];

// What solve does after `before`, written out: it waits for the gliding pieces, drags each free piece onto
// its place with the pointer, then each free star onto its place with a finger, one at a time and each
// settling; a drag that misses (the camera may set off for the room while a star is carried) is tried again.
// The pieces all go from one look at the world, since the camera stands still on the board until the last
// is in; every later step looks at the world the steps before it left, as solve does.
async function writeOutSolve(command, before, world) {
  const probe = await world([...before, ...GLIDE_PROBE], GLIDE_STEPS + 1);
  let waited = 0;
  while (waited < GLIDE_STEPS && gliding(puzzleOf(dumpObjects(probe[waited])))) waited += 1;
  const steps = [];
  const step = (...words) => steps.push({ number: command.number, text: `solve: ${scriptLine(words)}`, words });
  const carry = (kind, { object, place }) => {
    step(kind, object.path, 'to', place.path, SOLVE_DRAG);
    step('frames', String(SOLVE_SETTLE));
  };
  if (waited > 0) step('frames', String(waited * GLIDE_STEP));
  const { pieces, stars } = puzzleOf(dumpObjects(probe[waited]));
  for (const piece of pieces.filter(free)) carry('drag', piece);
  for (let tries = 3 * (pieces.length + stars.length) + 6; tries > 0; tries -= 1) {
    const [now] = await world([...before, ...steps, ...DUMP_TWICE], 1);
    const puzzle = puzzleOf(dumpObjects(now));
    const piece = puzzle.pieces.find(free);
    const star = puzzle.stars.find(free);
    if (piece) carry('drag', piece);
    else if (star) carry('touch-drag', star);
    else break;
  }
  return steps;
}

function firstDifference(a, b) {
  const at = a.findIndex((line, i) => line !== b[i]);
  return at < 0 ? `${a.length} against ${b.length} lines` : `native: ${a[at]}\n  written out: ${b[at]}`;
}

const hasTargets = (command) => namedTargets(command.words).length > 0;

// The script as the browser plays it: every solve written out as its drags, every named target of an input
// resolved where the native game shows it just before that input. The native game plays on copies of
// `store` (none: a fresh store) with `seed`: the script itself, which leaves `rows` in `store`; what the
// world looks like before each solve and at each of its steps; and the written-out script, which must
// leave the world after each solve and the store exactly as the script does. `rowsAfter(n)` are the rows
// the script leaves followed by n frames without input.
export async function prepareScript(text, { seed, store }) {
  const work = scratchFolder();
  const world = (commands, count) => nativeDumps(commands, { seed, store: copyStore(store, mkdtempSync(join(work, 'run-'))) }, count);
  try {
    const commands = parseScript(text);
    const solves = commands.flatMap((command, at) => (command.words[0] === 'solve' ? [at] : []));
    // Every solve starts from the world the script left before it, so they are written out side by side.
    const scriptStore = copyStore(store, scratchFolder());
    const [afterSolves, ...writtenOut] = await Promise.all([
      nativeDumps(commands.flatMap((command) => (command.words[0] === 'solve' ? [command, ...DUMP_TWICE] : [command])),
                  { seed, store: scriptStore }, solves.length),
      ...solves.map((at) => writeOutSolve(commands[at], commands.slice(0, at), world)),
    ]);
    const played = commands.flatMap((command, at) => {
      const solve = solves.indexOf(at);
      return solve < 0 ? [command] : [...writtenOut[solve], { ...command, solved: solve }];
    });

    // The written-out script, with dumps before every input with a named target and after every solve.
    const writtenStore = copyStore(store, mkdtempSync(join(work, 'written-')));
    const checked = played.flatMap((command) => {
      if (command.words[0] === 'solve') return DUMP_TWICE;
      return hasTargets(command) ? [...DUMP_TWICE, command] : [command];
    });
    const dumps = await nativeDumps(checked, { seed, store: writtenStore },
                                    played.filter((command) => command.words[0] === 'solve' || hasTargets(command)).length);
    const [rows, writtenRows] = await Promise.all([storeRows(scriptStore), storeRows(writtenStore)]);
    if (rows !== writtenRows) throw new Error('the script with its solves written out leaves another store than the script');

    let next = 0;
    const inputs = [];
    for (const command of played) {
      if (command.words[0] === 'solve') {
        const after = dumps[next++];
        const native = afterSolves[command.solved];
        if (after.join('\n') !== native.join('\n')) {
          throw new Error(`script line ${command.number}: solve written out leaves another world than solve:\n  ${firstDifference(native, after)}`);
        }
        continue;
      }
      const points = new Map();
      if (hasTargets(command)) {
        const targets = targetsOf(dumpObjects(dumps[next++]));
        for (const name of namedTargets(command.words)) {
          const point = findIn(targets, name);
          if (!point) throw new Error(`script line ${command.number}: ${name} is not shown there natively`);
          points.set(name, point);
        }
      }
      inputs.push({ ...command, points });
    }
    // The store after the script and `extraFrames` more frames without input (the page cannot stop on a frame).
    const rowsAfter = async (extraFrames) => {
      if (extraFrames <= 0) return rows;
      const longer = copyStore(store, scratchFolder());
      const run = await playNative(`${nativeText(commands)}\nframes ${extraFrames}`, { seed, store: longer });
      if (!run.ok) throw new Error(`the native game did not play the script: ${run.output}`);
      return storeRows(longer);
    };
    return { commands: inputs, rows, rowsAfter, store: scriptStore };
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
}

function onScreen([x, y]) {
  return x >= 0 && x <= SCREEN.width && y >= 0 && y <= SCREEN.height;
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

// The points of a straight drag as the runner moves it: one a frame.
function dragPath(from, to, seconds) {
  const frames = Math.max(1, framesFor(seconds));
  return [from, ...Array.from({ length: frames }, (_, i) => {
    const t = (i + 1) / frames;
    return [from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t];
  })];
}

// Plays a prepared script on a started game page that notes its touches (noteTouches); `shots` is where a
// shot's screenshot goes. The script's frames count from the input before: an input that reaches the page
// later than its frame (a touch takes the page a frame or two to take in) moves every later one by as much,
// so that the waits between inputs stay the script's. At the script's end the page is hidden, which holds
// the game. Returned: what was left to the native run, one line each, so that a test can say what the
// browser did not play or check itself; and the frames the page stepped past the script's end.
export async function playScript(page, { commands }, { shots }) {
  const leftToNative = [];
  let frame = 0;  // the script's frame, on the page's clock
  const late = (arrived, planned) => {
    frame += Math.max(0, arrived - planned);
  };
  const arrivedNow = async () => (await status(page)).frames;
  for (const command of commands) {
    const [kind, ...rest] = command.words;
    const at = (target) => (isPoint(target) ? pointOf(target) : command.points.get(target));
    switch (kind) {
      case 'wait': frame += framesFor(Number(rest[0])); break;
      case 'frames': frame += Number(rest[0]); break;
      case 'tap':
        late(await fingerByFrames(page, [at(rest[0])], frame), frame + 1);
        frame += 2;
        break;
      case 'drag':
      case 'touch-drag': {
        const seconds = rest[3] === undefined ? 0.5 : Number(rest[3]);
        const path = dragPath(at(rest[0]), at(rest[2]), seconds);
        if (path.every(onScreen)) {
          late(await fingerByFrames(page, path, frame), frame + path.length);
        } else {
          leftToNative.push(`${command.number}: ${command.text} (off the screen, where no finger reaches)`);
        }
        frame += path.length + 1;
        break;
      }
      case 'move': {
        await reachFrame(page, frame);
        const [x, y] = at(rest[0]);
        const box = await page.evaluate(() => ({ width: innerWidth, height: innerHeight }));
        const point = pagePoint(box, [x, y]);
        await page.mouse.move(point.x, point.y);
        late(await arrivedNow(), frame);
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
        late(await arrivedNow(), frame);
        break;
      case 'back':
        await reachFrame(page, frame);
        // The page keeps a few back entries of its own, one added per touch; beyond them back leaves it.
        if (await page.evaluate(() => tweekoPage.backGuard) > 0) {
          await page.goBack({ waitUntil: 'commit' });
          late(await arrivedNow(), frame);
        } else {
          leftToNative.push(`${command.number}: ${command.text} (the page keeps no back entry left before the next touch)`);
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
  // The native run ends on the script's last frame; the page would play on.
  const extraFrames = (await hideAtFrame(page, frame)) - frame;
  return { leftToNative, extraFrames };
}
