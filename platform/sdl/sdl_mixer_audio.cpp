/*
 * Gives each sounding source or video a voice, whose index in `voices_` is its mixer channel, and
 * drives SDL_mixer by that index. Engine calls reach the mixer through `start`, `stop` and the
 * setters; `followVideos` compares each video player with what it did a frame earlier and makes
 * the same kind of calls for its sound. A voice stays taken until `stop`, even after its chunk has
 * run out, because nothing here listens for the end of a channel. A channel is halted before its
 * voice's own chunk is freed.
 */
#include "platform/sdl/sdl_mixer_audio.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/video.hpp"
#include "engine/world.hpp"

namespace platform {
namespace {

// Only the starting number: `channelFor` doubles it when every voice is taken.
constexpr int kFirstChannels = 16;
// Video sound goes by ids of its own beside the sources'.
constexpr engine::AudioSourceId kVideoSoundBit = engine::AudioSourceId{1} << 63U;
// A player's clock that goes back by more than this has started over.
constexpr float kRestartSlack = 0.05f;

// Scales 0 to 1 onto the mixer's whole steps, with values outside clamped: 0.5 of 128 gives 64.
int mixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// Packs the mark into bit 63, the generation from bit 32 up and the index below. Generation 2 with
// index 5 gives 0x8000000200000005, so a player that reuses an index under a new generation has
// another id.
engine::AudioSourceId videoSoundId(const engine::VideoPlayer& player) {
  const auto id = player.handle().id();
  return kVideoSoundBit | (static_cast<engine::AudioSourceId>(id.generation) << 32U) | id.index;
}

// Sound plays only through an open mixer, whose library is loaded by then.
const SdlMixerLibrary& openMixer() {
  const SdlMixerLibrary* mixer = sdlMixer();
  assert(mixer && "sound plays only through an open mixer");
  return *mixer;
}

}  // namespace

MixerAudio::MixerAudio(MediaFiles& media) : media_(media), mix_(openMixer()) {
  assert(mix_.Mix_QuerySpec(nullptr, nullptr, nullptr) != 0 && "sound plays only through an open mixer");
  voices_.resize(static_cast<std::size_t>(mix_.Mix_AllocateChannels(kFirstChannels)));
}

// Runs before `voices_` is destroyed, so no channel is still playing a chunk that a voice frees.
MixerAudio::~MixerAudio() { mix_.Mix_HaltChannel(-1); }

// The pointer holds only until `voices_` grows in `channelFor`.
MixerAudio::Voice* MixerAudio::voiceOf(engine::AudioSourceId source) {
  for (Voice& voice : voices_) {
    if (voice.used && voice.source == source) return &voice;
  }
  return nullptr;
}

// A source that already has a voice restarts on the same channel, so it never holds two.
int MixerAudio::channelFor(engine::AudioSourceId source) {
  if (Voice* voice = voiceOf(source)) {
    const auto channel = static_cast<int>(voice - voices_.data());
    mix_.Mix_HaltChannel(channel);
    voice->own.reset();
    return channel;
  }
  auto free = std::find_if(voices_.begin(), voices_.end(), [](const Voice& voice) { return !voice.used; });
  if (free == voices_.end()) {
    // Growing moves the voices, so `free` is set again from the old size: 16 voices become 32 and
    // the new source gets channel 16.
    const std::size_t had = voices_.size();
    voices_.resize(static_cast<std::size_t>(mix_.Mix_AllocateChannels(static_cast<int>(had * 2))));
    free = voices_.begin() + static_cast<std::ptrdiff_t>(had);
  }
  free->used = true;
  free->source = source;
  return static_cast<int>(free - voices_.begin());
}

// Without a chunk the voice is still held, silent, and counts in `soundingCount`. The mixer takes
// -1 as looping without end and 0 as playing once.
void MixerAudio::play(int channel, Mix_Chunk* chunk, float volume, bool loop) {
  Voice& voice = voices_[static_cast<std::size_t>(channel)];
  voice.chunk = chunk;
  voice.loop = loop;
  mix_.Mix_Volume(channel, mixerVolume(volume));
  if (chunk) mix_.Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
}

void MixerAudio::start(engine::AudioSourceId source, const engine::AudioClip& clip, float volume, bool loop) {
  Mix_Chunk* chunk = media_.sound(clip);
  play(channelFor(source), chunk, volume, loop);
}

void MixerAudio::stop(engine::AudioSourceId source) {
  Voice* voice = voiceOf(source);
  if (!voice) return;
  // Halted first, since clearing the voice frees a chunk it owns.
  mix_.Mix_HaltChannel(static_cast<int>(voice - voices_.data()));
  *voice = Voice{};
}

void MixerAudio::setVolume(engine::AudioSourceId source, float volume) {
  if (Voice* voice = voiceOf(source)) mix_.Mix_Volume(static_cast<int>(voice - voices_.data()), mixerVolume(volume));
}

void MixerAudio::setLooping(engine::AudioSourceId source, bool loop) {
  Voice* voice = voiceOf(source);
  if (!voice || voice->loop == loop) return;
  voice->loop = loop;
  // The mixer cannot change a sounding channel's loops. A loop switched off ends when the source's
  // own clock reaches the clip's end; one switched on starts its loop from the beginning now.
  if (loop && voice->chunk) mix_.Mix_PlayChannel(static_cast<int>(voice - voices_.data()), voice->chunk, -1);
}

void MixerAudio::startVideoSound(engine::AudioSourceId player, const engine::VideoClip& clip, float from) {
  const std::vector<std::int16_t>& samples = media_.videoSound(clip);
  const std::size_t frame = MixerDevice::kChannels;
  // The cast drops part frames before the channels are multiplied in, so the start lies on a whole
  // frame and left and right keep their places. From 1.5 seconds it skips 72000 frames, or 144000
  // samples.
  const auto skip = static_cast<std::size_t>(std::max(0.0f, from) * MixerDevice::kRate) * frame;
  // A clip without sound, or a start past its end, takes no channel.
  if (skip >= samples.size()) return;
  const int channel = channelFor(player);
  Voice& voice = voices_[static_cast<std::size_t>(channel)];
  const std::size_t bytes = (samples.size() - skip) * sizeof(std::int16_t);
  // The chunk reads the samples where they lie; they stay with the media files.
  voice.own.reset(mix_.Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(samples.data() + skip)),
                                    static_cast<Uint32>(bytes)));
  play(channel, voice.own.get(), 1.0f, false);
}

void MixerAudio::followVideos(const engine::World& world) {
  world.findBehaviours(players_);
  for (VideoState& state : videos_) state.seen = false;
  for (const engine::VideoPlayer* player : players_) {
    const engine::AudioSourceId id = videoSoundId(*player);
    auto state = std::find_if(videos_.begin(), videos_.end(), [id](const VideoState& s) { return s.player == id; });
    // A new entry counts as not playing, so a player first met while playing gets its sound
    // started below.
    if (state == videos_.end()) state = videos_.insert(videos_.end(), VideoState{id});
    state->seen = true;
    const bool playing = player->isPlaying() && player->isActiveAndEnabled() && player->clip();
    const float time = player->playbackTime();
    // Catches a video that looped or was started again between two frames: a clock going from 4.0
    // to 0.0 restarts the sound, one slipping from 4.0 to 3.97 does not.
    const bool restarted = playing && state->playing && time + kRestartSlack < state->lastTime;
    if (playing && (!state->playing || restarted)) startVideoSound(id, *player->clip(), time);
    if (!playing && state->playing) stop(id);
    state->playing = playing;
    state->lastTime = time;
  }
  // Players that are gone take their sound with them.
  for (const VideoState& state : videos_) {
    if (!state.seen && state.playing) stop(state.player);
  }
  std::erase_if(videos_, [](const VideoState& state) { return !state.seen; });
}

void MixerAudio::pause(bool paused) {
  if (paused) {
    mix_.Mix_Pause(-1);
  } else {
    mix_.Mix_Resume(-1);
  }
}

int MixerAudio::soundingCount() const {
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& voice) { return voice.used; }));
}

}  // namespace platform
