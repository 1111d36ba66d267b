#!/usr/bin/env bash
# Makes the theme-song video, assets/video/theme_song.ogv (Ogg Theora + Vorbis, 20 s, 960 x 540),
# from the game's own art and music: slides drawn with the art's layers, rasterised with
# rsvg-convert, each shown with a gentle zoom, over the music loop and a sung-along voice line.
# Run tools/make_sound.sh first.
#
# Needs (at asset time only): ffmpeg, librsvg2-bin, espeak-ng, sox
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

# The song: the music loop played on, with the friends' names sung over it.
espeak-ng -v en-us+f3 -s 120 -p 80 -w "$work/names.wav" "Dee Ell! Toe boo! Mee pah! Kiv! Let's play together!"
sox "$work/names.wav" -r 44100 -c 1 "$work/names44.wav" pad 2 0
sox assets/sound/music_loop.ogg -r 44100 -c 1 "$work/music.wav" repeat 1
sox -m "$work/music.wav" "$work/names44.wav" "$work/song.wav" trim 0 "$seconds" fade t 0 "$seconds" 1.5 norm -3

ffmpeg -loglevel error -y "${inputs[@]}" -i "$work/song.wav" -filter_complex "$filters" \
  -map "[video]" -map "${#slides[@]}:a" -c:v libtheora -q:v 6 -c:a libvorbis -q:a 3 -t "$seconds" \
  assets/video/theme_song.ogv
ls -l assets/video/theme_song.ogv
