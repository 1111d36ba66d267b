# The game's voices, sourced by tools/make_sound.sh: `speak VOICE TEXT WAV` renders one line.
#
# The narrator is Festival's HTS voice cmu_us_slt_arctic_hts, the warmest English voice that
# Debian ships: a statistical voice with a natural, breathy harmonic spectrum, where the formant
# and diphone voices buzz. It is raised a little, slowed for small listeners and given a soft
# room. The four friends each get a voice of their own, told apart by speaker, pitch and pace:
#   dl   the HTS voice again, half an octave higher and quicker: the bright, bubbly one
#   tobu flite's rms voice raised to a boy's height: the cheerful one
#   mipa flite's rms voice raised highest and quickest, its whole timbre lifted: the tiny one
#   kiv  flite's awb voice (a Scottish lilt), raised a little, slow and deep: the big, gentle one

# Raw speech from the engine of each voice, as a WAV file at any rate.
raw_speech() {  # raw_speech <voice> <text> <wav>
  case "$1" in
    narrator | dl) printf '%s\n' "$2" | text2wave -eval '(voice_cmu_us_slt_arctic_hts)' -o "$3" ;;
    tobu) flite -voice rms -t "$2" -o "$3" ;;
    mipa) flite -voice rms -t "$2" -o "$3" ;;
    kiv) flite -voice awb -t "$2" -o "$3" ;;
    *) echo "make_sound: no voice called $1" >&2; return 1 ;;
  esac
}

# sox effects that turn raw speech into each character: pitch in cents, pace, tone and room. Every
# voice loses its rumble below 90 Hz and is gently compressed, so that quiet syllables carry on a
# phone's speaker.
voice_shape() {  # voice_shape <voice>
  local room="reverb 22 60 35 100 8 -6"
  local headroom="gain -8"
  local even="compand 0.004,0.15 6:-40,-40,-28,-20,-10,-10 -3"
  case "$1" in
    narrator) echo "$headroom highpass 90 pitch 120 tempo -s 0.9 equalizer 220 1.2q +2 treble +2 4000 $even $room" ;;
    dl) echo "$headroom highpass 90 pitch 600 tempo -s 1.08 treble +3 3500 $even $room" ;;
    tobu) echo "$headroom highpass 90 pitch 400 tempo -s 0.95 equalizer 300 1q +2 $even $room" ;;
    mipa) echo "$headroom highpass 90 pitch 900 tempo -s 1.1 treble +2 5000 $even $room" ;;
    kiv) echo "$headroom highpass 90 pitch 150 tempo -s 0.85 bass +3 200 $even $room" ;;
  esac
}

speak() {  # speak <voice> <text> <wav>
  local raw="$work/raw_speech.wav"
  raw_speech "$1" "$2" "$raw" >/dev/null
  # shellcheck disable=SC2046  # the effects are words on purpose
  sox -R "$raw" -b 16 "$3" remix - silence 1 0.01 0.2% reverse silence 1 0.01 0.2% reverse pad 0.03 0.4 \
    $(voice_shape "$1") rate -v "$rate"
}
