#!/usr/bin/env bash
# Makes every sound of the game from nothing, as 48 kHz mono Ogg Vorbis under assets/sound/, and
# the theme-song video's sound track:
#   - the spoken lines: rendered by Festival and flite (tools/sound/voices.sh) and shaped with sox;
#   - the little sounds: synthesised by tools/sound/effects.py;
#   - the music loops and the theme song's hummed tune: tools/sound/music.py, with sox's room.
# Every file is set to its loudness target and to exactly the length that scenes/sounds.cpp lists
# for it (tools/sound/mix.py); the script then decodes every file and stops with an error when a
# length, a rate or the list of files disagrees with that table, so the game's timings (the
# opening delay, the idle prompt, the goodbye line) always agree with what plays. Files at 48 kHz
# are what the game's mixer plays without resampling, which would shorten them. Last, it writes
# the loudness table into assets/README.md and prints the total size.
#
# Needs the asset-time packages: scripts/setup --assets
set -euo pipefail
cd "$(dirname "$0")/.."
out=assets/sound
table=scenes/sounds.cpp
readme=assets/README.md
video=assets/video/theme_song.ogv
py=/usr/bin/python3  # Debian's, beside its numpy and scipy
rate=48000
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
rm -f "$out"/*.ogg

# shellcheck source=tools/sound/voices.sh
source tools/sound/voices.sh

# Vorbis quality: speech and sounds keep their edges; the music, long and soft, is the largest.
quality_of() {  # quality_of <kind>
  case "$1" in voice) echo 2 ;; effect) echo 2 ;; loop) echo 1 ;; esac
}

# The length the table gives a clip, in seconds.
length_of() {  # length_of <name>
  local seconds
  seconds=$(sed -n "s/^ *{\"$1\", \([0-9.]*\)f}.*/\1/p" "$table")
  [ -n "$seconds" ] || { echo "make_sound: $1 is not in $table" >&2; exit 1; }
  echo "$seconds"
}

# Each file's Ogg stream takes a serial number from its name, and sox runs repeatable (-R: the
# same dither each time), so that making the sounds again from the same sources gives the same
# bytes.
finish() {  # finish <kind> <name> <raw wav>
  "$py" tools/sound/mix.py finish "$1" "$(length_of "$2")" "$3" "$work/$2.wav"
  oggenc -Q -q "$(quality_of "$1")" -s "$(printf '%s' "$2" | cksum | cut -d' ' -f1)" -o "$out/$2.ogg" "$work/$2.wav"
}

line() {  # line <name> <voice> <text>
  speak "$2" "$3" "$work/speech.wav"
  finish voice "$1" "$work/speech.wav"
}

# The room every piece of music plays in; the loop keeps the second of its two passes, over
# whose beginning the first pass still rings.
room() {  # room <two passes wav> <out wav> <seconds of one pass>
  local samples
  samples=$("$py" -c "print(round($3 * $rate))")
  sox -R -V1 "$1" "$2" reverb 30 50 60 100 10 -5 trim "${samples}s" "${samples}s"
}

# ---- The narrator ----
line cheer narrator "Yay! Here we go!"
line goodbye narrator "Bye bye! See you soon!"
line leave_question_1 narrator "Do you want to stop playing?"
line leave_question_2 narrator "Are you leaving now?"
line leave_question_3 narrator "Time to go?"
line idle_grownup narrator "Ask a grown-up to help you!"
line idle_pick_friend narrator "Tap a friend to play!"
line idle_pick_game narrator "Pick a game to play!"
line idle_tap_item narrator "Tap something to play with it!"
line home_hello narrator "Welcome home!"
line cubby_hello_1 narrator "Welcome to the cubby!"
line cubby_hello_2 narrator "Let's dress up!"
line cubby_hello_3 narrator "What will you wear?"
line vehicle_line_1 narrator "Zoom zoom!"
line vehicle_line_2 narrator "Off we go!"
line vehicle_line_3 narrator "Vroom vroom!"
line prop_line_1 narrator "You look great!"
line prop_line_2 narrator "So cool!"
line prop_line_3 narrator "Wow!"
line solved_1 narrator "You did it!"
line solved_2 narrator "Hooray! Well done!"
line solved_3 narrator "Super job!"

# ---- The four friends, each in their own voice ----
line name_dl dl "Hi! I'm Dee Ell!"
line name_tobu tobu "Hi! I'm Toe boo!"
line name_mipa mipa "Hi! I'm Mee pah!"
line name_kiv kiv "Hi! I'm Kiv!"

# ---- The little sounds ----
for name in $("$py" -c 'import sys; sys.path.insert(0, "tools/sound"); import effects; print(" ".join(effects.SOUNDS))'); do
  "$py" tools/sound/effects.py "$name" "$work/effect.wav"
  finish effect "$name" "$work/effect.wav"
done

# ---- The music ----
for name in $("$py" -c 'import sys; sys.path.insert(0, "tools/sound"); import music; print(" ".join(music.LOOPS))'); do
  "$py" tools/sound/music.py loop "$name" "$work/twice.wav"
  room "$work/twice.wav" "$work/loop.wav" "$(length_of "$name")"
  finish loop "$name" "$work/loop.wav"
done

# ---- The theme song: its picture as it is, a new song ----
# The home tune with a hummed melody line; over it the four friends call their names, one a bar
# in their own voices, and the narrator asks everyone to play. The song fades out as the video
# ends.
theme_seconds=$(sed -n 's/^constexpr float kThemeSongSeconds = \([0-9.]*\)f;.*/\1/p' "$table")
"$py" tools/sound/music.py theme "$work/twice.wav" "$theme_seconds"
room "$work/twice.wav" "$work/theme_room.wav" "$theme_seconds"
"$py" tools/sound/mix.py finish loop "$theme_seconds" "$work/theme_room.wav" "$work/theme_tune.wav"
bar=$("$py" -c "print($theme_seconds / 8)")
song=(-v 1 "$work/theme_tune.wav")
call() {  # call <bar> <voice> <text>
  speak "$2" "$3" "$work/call_raw.wav"
  "$py" tools/sound/mix.py finish voice "$bar" "$work/call_raw.wav" "$work/call_level.wav"
  sox -R "$work/call_level.wav" "$work/call_$1.wav" pad "$("$py" -c "print($1 * $bar)")"
  song+=(-v 0.7 "$work/call_$1.wav")
}
call 1 dl "Dee Ell!"
call 2 tobu "Toe boo!"
call 3 mipa "Mee pah!"
call 4 kiv "Kiv!"
call 5 narrator "Let's play together!"
sox -R -m "${song[@]}" "$work/song.wav" trim 0 "$theme_seconds" fade t 0 "$theme_seconds" 1.5
"$py" tools/sound/mix.py finish loop "$theme_seconds" "$work/song.wav" "$work/theme.wav"
ffmpeg -v error -y -i "$video" -i "$work/theme.wav" -map 0:v:0 -map 1:a:0 -c:v copy -c:a libvorbis -q:a 1 -ac 1 \
  -fflags +bitexact -flags:a +bitexact "$work/theme_song.ogv"
cp "$work/theme_song.ogv" "$video"

# ---- Every file against the table ----
listed=$(sed -n 's/^ *{"\([a-z0-9_]*\)", [0-9.]*f}.*/\1/p' "$table" | sort)
made=$(cd "$out" && ls -- *.ogg | sed 's/\.ogg$//' | sort)
if [ "$listed" != "$made" ]; then
  echo "make_sound: the files and the table differ:" >&2
  diff <(echo "$listed") <(echo "$made") >&2 || true
  exit 1
fi
for name in $listed; do
  oggdec -Q -o "$work/decoded_$name.wav" "$out/$name.ogg"
  samples=$(soxi -s "$work/decoded_$name.wav")
  expected=$("$py" -c "print(round($(length_of "$name") * $rate))")
  [ "$(soxi -r "$work/decoded_$name.wav")" = "$rate" ] || { echo "make_sound: $name is not at $rate Hz" >&2; exit 1; }
  [ "$samples" = "$expected" ] || { echo "make_sound: $name has $samples samples, the table $expected" >&2; exit 1; }
done

# ---- The loudness table ----
{
  echo "| file | seconds | integrated loudness (LUFS) | true peak (dBTP) |"
  echo "|---|---|---|---|"
  for name in $listed; do
    "$py" tools/sound/mix.py measure "$work/decoded_$name.wav" |
      awk -v n="$name" '{ printf "| %s.ogg | %.3f | %.1f | %.1f |\n", n, $4, $2, $3 }'
  done
  ffmpeg -v error -y -i "$video" -vn -ar "$rate" -ac 1 "$work/decoded_theme.wav"
  "$py" tools/sound/mix.py measure "$work/decoded_theme.wav" |
    awk '{ printf "| ../video/theme_song.ogv (its sound) | %.3f | %.1f | %.1f |\n", $4, $2, $3 }'
} >"$work/loudness.md"
"$py" - "$readme" "$work/loudness.md" <<'EOF'
import sys
readme, table = sys.argv[1], open(sys.argv[2]).read()
text = open(readme).read()
start, end = "<!-- loudness table: tools/make_sound.sh -->\n", "<!-- end of loudness table -->\n"
before, rest = text.split(start)
after = rest.split(end)[1]
open(readme, "w").write(before + start + table + end + after)
EOF

echo "make_sound: $(ls "$out"/*.ogg | wc -l) files, $(du -cb "$out"/*.ogg | tail -1 | cut -f1) bytes of sound and music"
