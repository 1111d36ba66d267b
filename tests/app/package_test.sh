#!/usr/bin/env bash
# The Debian package as a player's machine meets it: packed from this build tree, unpacked with
# dpkg-deb somewhere else (nothing installed on this machine), moved, and played from there with
# a headless script; its menu entry, icons, man page and copyright file in their places.
# Usage: package_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "package_test: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/pack" >/dev/null 2>&1 || fail "cpack failed"
deb=$(ls "$scratch"/pack/tweeko_*.deb)
dpkg-deb -x "$deb" "$scratch/unpacked"
# A tree moved after unpacking still finds its art: nothing in it names where it was made.
mv "$scratch/unpacked" "$scratch/moved"
root=$scratch/moved/usr

for file in bin/tweeko share/applications/tweeko.desktop share/man/man6/tweeko.6.gz share/doc/tweeko/copyright \
            share/icons/hicolor/scalable/apps/tweeko.svg share/tweeko/art/characters/dl_button.svg; do
  [ -f "$root/$file" ] || fail "the package has no $file"
done
for size in 48 64 128 256 512; do
  png=$root/share/icons/hicolor/${size}x${size}/apps/tweeko.png
  [ -f "$png" ] || fail "the package has no ${size} px icon"
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  [ "$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4 "x" $7*256+$8}')" = "${size}x${size}" ] ||
    fail "the ${size} px icon has another size"
done
grep -q '^Categories=Game;' "$root/share/applications/tweeko.desktop" || fail "the menu entry is not in the games menu"
grep -q '^Icon=tweeko$' "$root/share/applications/tweeko.desktop" || fail "the menu entry has no icon"
dpkg-deb -f "$deb" Depends | grep -q libsdl2-mixer || fail "the package does not depend on the sound library"

# Every option --help lists is in the man page.
help=$("$root/bin/tweeko" --help)
man=$(gzip -dc "$root/share/man/man6/tweeko.6.gz" | sed 's/\\-/-/g')
for option in $(grep -o -E '^ +--[a-z-]+' <<<"$help"); do
  grep -q -- "$option" <<<"$man" || fail "the man page does not list $option"
done

# Played from somewhere else, as a player would start it: quiet, and the script's outcome.
cd "$scratch"
{ cat "$source/tests/e2e/first_launch.tweeko"; echo "shot home"; } >"$scratch/first_launch.tweeko"
output=$("$root/bin/tweeko" --headless --seed 7 --store "$scratch/progress.sqlite3" \
  --script "$scratch/first_launch.tweeko" --shots "$scratch/shots" 2>&1) ||
  fail "the unpacked game failed its script: $output"
[ -z "$output" ] || fail "a normal run printed: $output"
[ -s "$scratch/shots/home.png" ] || fail "the script's screenshot was not written"

# An incomplete install is refused before any window, in one line.
rm "$root/share/tweeko/sound/cheer.ogg"
set +e
output=$("$root/bin/tweeko" --headless --frames 1 2>&1)
status=$?
set -e
[ "$status" = 3 ] || fail "an incomplete install exited $status: $output"
[ "$(wc -l <<<"$output")" = 1 ] || fail "the refusal is not one line: $output"
grep -q "share/tweeko\" lacks sound/cheer.ogg" <<<"$output" || fail "the refusal does not say what is missing: $output"
echo "package_test: $(du -k "$deb" | cut -f1) KiB package unpacked, moved and played"
