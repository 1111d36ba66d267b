#!/usr/bin/env bash
# Takes the episode, gift and cubby screenshots of docs/scenes-episodes.md with the headless mode
# and writes them, halved to 960 x 540, to docs/episodes/. Needs a built tweeko (default
# build/dev) and ffmpeg.
set -euo pipefail
cd "$(dirname "$0")/../.."
tweeko=${1:-build/dev/app/tweeko}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$tweeko" --headless --mute --seed 519872 --store "$work/progress.sqlite3" \
  --script tools/episodes/episode_shots.tweeko --shots "$work"
mkdir -p docs/episodes
for shot in "$work"/*.png; do
  ffmpeg -loglevel error -y -i "$shot" -vf scale=960:540 "docs/episodes/$(basename "$shot")"
done
ls docs/episodes
