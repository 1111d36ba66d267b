#!/usr/bin/env bash
# Takes the README's screenshots of the game's scenes with the headless mode and writes them,
# halved to 960 x 540, to assets/screenshots/. Needs a built tweeko (default build/dev) and ffmpeg.
set -euo pipefail
cd "$(dirname "$0")/.."
tweeko=${1:-build/dev/app/tweeko}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$tweeko" --headless --script tools/screenshots.tweeko --shots "$work"
mkdir -p assets/screenshots
for shot in "$work"/*.png; do
  ffmpeg -loglevel error -y -i "$shot" -vf scale=960:540 "assets/screenshots/$(basename "$shot")"
done
ls assets/screenshots
