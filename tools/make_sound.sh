#!/usr/bin/env bash
# Makes the hub's sounds under assets/sound/ as Ogg Vorbis: the music loop and the little tones
# with sox, the voice lines with espeak-ng. Every file is padded or trimmed to exactly the length
# that scenes/sounds.cpp lists for it, so the game's timings (the opening delay, the idle prompt,
# the goodbye line) agree with what plays.
#
# Needs (at asset time only): apt-get install -y espeak-ng sox libsox-fmt-all vorbis-tools
set -euo pipefail
cd "$(dirname "$0")/.."
out=assets/sound
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

rate=44100
# Pads with silence, then cuts to the exact length, at one rate and in mono.
finish() {  # finish <wav> <name> <seconds>
  sox "$1" -r "$rate" -c 1 "$work/padded.wav" pad 0 30
  sox "$work/padded.wav" -C 3 "$out/$2.ogg" trim 0 "$3" fade t 0 "$3" 0.05
}

tone() {  # tone <file> <seconds> <sox synth arguments...>
  local file=$1 seconds=$2
  shift 2
  sox -n -r "$rate" -c 1 "$file" synth "$seconds" "$@"
}

# A bright, friendly voice: espeak-ng's female variant, a little slow and high.
say() {  # say <name> <seconds> <text>
  espeak-ng -v en-us+f3 -s 135 -p 72 -a 160 -w "$work/voice.wav" "$3"
  sox "$work/voice.wav" "$work/voice_norm.wav" norm -2
  finish "$work/voice_norm.wav" "$1" "$2"
}

arpeggio() {  # arpeggio <file> <note length> <notes...>
  local file=$1 length=$2
  shift 2
  local parts=()
  local i=0
  for note in "$@"; do
    tone "$work/arp_$i.wav" "$length" pluck "$note" fade 0 "$length" 0.05
    parts+=("$work/arp_$i.wav")
    i=$((i + 1))
  done
  sox "${parts[@]}" "$file"
}

# ---- The music: 16 s at 120 beats a minute, a plucked tune over a soft bass, looping cleanly ----
melody=(C5 E5 G5 E5 A5 G5 E5 D5 C5 D5 E5 G5 E5 D5 C5 C5
        D5 F5 A5 F5 G5 E5 C5 E5 D5 E5 G5 A5 G5 E5 D5 C5)
bass=(C3 C3 A2 A2 F2 F2 G2 G2 C3 C3 A2 A2 F2 G2 C3 C3)
parts=()
for i in "${!melody[@]}"; do
  tone "$work/m_$i.wav" 0.5 pluck "${melody[$i]}" fade 0 0.5 0.2 vol 0.6
  parts+=("$work/m_$i.wav")
done
sox "${parts[@]}" "$work/melody.wav"
parts=()
for i in "${!bass[@]}"; do
  tone "$work/b_$i.wav" 1 sine "${bass[$i]}" fade 0.05 1 0.3 vol 0.35
  parts+=("$work/b_$i.wav")
done
sox "${parts[@]}" "$work/bass.wav"
sox -m "$work/melody.wav" "$work/bass.wav" "$work/music.wav" norm -4
finish "$work/music.wav" music_loop 16

# ---- Tones ----
arpeggio "$work/opening.wav" 0.35 C5 E5 G5 C6
finish "$work/opening.wav" opening 3
tone "$work/whoosh.wav" 1 pinknoise fade q 0.3 1 0.5 vol 0.4
tone "$work/sweep.wav" 1 sine 300-1400 fade q 0.1 1 0.6 vol 0.4
sox -m "$work/whoosh.wav" "$work/sweep.wav" "$work/video_start.wav"
finish "$work/video_start.wav" video_start 1
tone "$work/tap.wav" 0.3 sine 880 fade 0 0.3 0.25 vol 0.6
finish "$work/tap.wav" tap 0.3
tone "$work/pop.wav" 0.4 sine 500-1300 fade 0 0.4 0.3 vol 0.6
finish "$work/pop.wav" pop 0.4
arpeggio "$work/gift.wav" 0.18 G5 C6 E6 G6 C7
finish "$work/gift.wav" gift_tap 1.5
arpeggio "$work/reward.wav" 0.25 C5 E5 G5 C6 G5 C6
finish "$work/reward.wav" reward 2
arpeggio "$work/right.wav" 0.2 E5 G5 C6
finish "$work/right.wav" right_answer 1.5
tone "$work/wrong.wav" 0.6 sine 330-220 fade 0 0.6 0.3 vol 0.5
finish "$work/wrong.wav" wrong_answer 1

# ---- Voice lines ----
say cheer 1.5 "Yay!"
say goodbye 3 "Bye bye! See you soon!"
say leave_question_1 3 "Do you want to stop playing?"
say leave_question_2 3 "Are you leaving now?"
say leave_question_3 3 "Time to go?"
say idle_grownup 3.5 "Ask a grown-up to help you!"
say idle_pick_friend 3 "Tap a friend to play!"
say idle_pick_game 3 "Pick a game to play!"
say home_hello 2.5 "Welcome home!"
say cubby_hello_1 2.5 "Welcome to the cubby!"
say cubby_hello_2 2.5 "Let's dress up!"
say cubby_hello_3 2.5 "What will you wear?"
say vehicle_line_1 2 "Zoom zoom!"
say vehicle_line_2 2 "Off we go!"
say vehicle_line_3 2 "Vroom vroom!"
say prop_line_1 2 "You look great!"
say prop_line_2 2 "So cool!"
say prop_line_3 2 "Wow!"
say name_dl 1.5 "Dee Ell!"
say name_tobu 1.5 "Toe boo!"
say name_mipa 1.5 "Mee pah!"
say name_kiv 1.5 "Kiv!"
