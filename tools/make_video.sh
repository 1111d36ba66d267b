#!/usr/bin/env bash
# Makes the picture of the theme-song video, assets/video/theme_song.ogv (Ogg Theora, 20 s,
# 960 x 540), from the game's own art: slides drawn with the art's layers, rasterised with
# rsvg-convert, each shown with a gentle zoom. Run tools/make_sound.sh after it: that gives the
# video its song.
#
# Needs (at asset time only): ffmpeg, librsvg2-bin
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p assets/video

python3 tools/make_video_frames.py "$work"
for svg in "$work"/*.svg; do
  rsvg-convert -w 960 -h 540 "$svg" -o "${svg%.svg}.png"
done

# Nine slides of 20/9 s each; every slide zooms in a little.
seconds=20
slides=(slide_1 slide_1_ride slide_2 slide_2_ride slide_3 slide_3_ride slide_4 slide_4_ride slide_5)
each=$(echo "scale=4; $seconds / ${#slides[@]}" | bc)
frames=$(echo "$each * 25 / 1" | bc)
inputs=()
filters=""
for i in "${!slides[@]}"; do
  inputs+=(-i "$work/${slides[$i]}.png")
  filters+="[$i:v]scale=1920:1080,zoompan=z='min(zoom+0.0012,1.12)':d=${frames}:s=960x540:fps=25,setsar=1[v$i];"
done
concat=""
for i in "${!slides[@]}"; do concat+="[v$i]"; done
filters+="${concat}concat=n=${#slides[@]}:v=1:a=0[video]"

ffmpeg -loglevel error -y "${inputs[@]}" -filter_complex "$filters" -map "[video]" -c:v libtheora -q:v 6 \
  -t "$seconds" assets/video/theme_song.ogv
ls -l assets/video/theme_song.ogv
