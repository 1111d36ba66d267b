#!/usr/bin/env bash
# The game closed every way a desktop closes it: SIGTERM headless, then in a window on a virtual
# display the window manager's close request, SIGTERM, SIGINT, and the X server going away. Each ends the game within
# a few seconds, with status 0 (4 for the lost display), nothing printed and the child's progress
# still there; the window shows the game's icon.
# Usage: closing_test.sh TWEEKO X11_WINDOW SOURCE_DIR
set -euo pipefail
tweeko=$1
x11_window=$2
source=$3
# Under the sanitizers, the window's system libraries (D-Bus, the OpenGL driver SDL loads and
# unloads) leave allocations behind at exit that are not the game's; the game's own code is
# checked for leaks by the rest of the suite.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
scratch=$(mktemp -d)
xvfb=
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "closing_test: $*" >&2; exit 1; }

# A display of its own, on a number the server picks.
start_display() {
  : >"$scratch/display"
  Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$scratch/display" 2>/dev/null &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.05; done
  [ -s "$scratch/display" ] || fail "the virtual display did not start"
  export DISPLAY=":$(cat "$scratch/display")"
}

# Progress to keep: a first launch played through.
store=$scratch/progress.sqlite3
"$tweeko" --headless --seed 7 --store "$store" --script "$source/tests/e2e/first_launch.tweeko" >/dev/null
printf 'frames 1\nexpect key FirstTime = YES\nexpect key DL = Tobu\n' >"$scratch/kept.tweeko"

# The first start has its sound on, as a player's has: the sound library's search for a sound card
# must not reach the terminal either.
start_game() {
  "$tweeko" --store "$store" "$@" >"$scratch/output" 2>&1 &
  game=$!
  "$x11_window" wait Tweeko || fail "no window appeared"
  sleep 1
}

# Waits for the game to end, and checks how it ended: its status, its silence, the progress.
ends_as() {
  local how=$1 expected=$2
  for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$game" 2>/dev/null; then
    kill -KILL "$game"
    fail "$how: the game did not end"
  fi
  set +e
  wait "$game"
  local status=$?
  set -e
  [ "$status" = "$expected" ] || fail "$how: exit status $status, not $expected: $(cat "$scratch/output")"
  [ ! -s "$scratch/output" ] || fail "$how: the game printed: $(cat "$scratch/output")"
  "$tweeko" --headless --store "$store" --script "$scratch/kept.tweeko" >/dev/null || fail "$how: the progress was lost"
}

# Headless, a signal ends the run just as well.
"$tweeko" --headless --frames 100000000 --store "$store" >/dev/null 2>&1 &
game=$!
sleep 1
kill -TERM "$game"
: >"$scratch/output"
ends_as "SIGTERM headless" 0

# A script cut short by a signal says so (not that a window was closed) and fails: it did not run to its end.
printf 'wait 86000\n' >"$scratch/long.tweeko"
"$tweeko" --headless --store "$store" --script "$scratch/long.tweeko" >"$scratch/output" 2>&1 &
game=$!
sleep 1
kill -TERM "$game"
set +e
wait "$game"
status=$?
set -e
[ "$status" = 1 ] || fail "a script stopped by SIGTERM: exit status $status, not 1"
grep -q "the game was asked to stop before the script ended" "$scratch/output" ||
  fail "a script stopped by SIGTERM said: $(cat "$scratch/output")"

command -v Xvfb >/dev/null || { echo "closing_test: Xvfb is not installed (scripts/setup installs it): skipped"; exit 77; }
start_display

start_game
[ "$("$x11_window" icon Tweeko)" = "64x64" ] || fail "the window shows no icon"
"$x11_window" close Tweeko
ends_as "the close request" 0

for signal in TERM INT; do
  start_game --mute
  kill -"$signal" "$game"
  ends_as "SIG$signal" 0
done

start_game --mute
kill "$xvfb"
wait "$xvfb" 2>/dev/null || true
xvfb=
ends_as "the lost display" 4
echo "closing_test: closed by the window manager, SIGTERM, SIGINT and a lost display"
