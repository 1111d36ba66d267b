/*
 * Hands out clips, decoded sounds and video pictures by name, reading a file when its name is
 * first asked for. Every request goes through loadSound or loadVideo, which look in their map of
 * entries first and otherwise fill in a new one. An entry is stored even when its file is missing
 * or unreadable, so a failure is not tried again and its clip has length 0. A video's decoder is
 * opened with its entry, but its pictures and its sound track are decoded only on request.
 */
#include "platform/sdl/media_files.hpp"

#include <fmt/format.h>

#include <cmath>
#include <string>
#include <utility>

#include "engine/log.hpp"
#include "platform/sdl/sdl_extras.hpp"

namespace platform {
namespace {

// About a frame: less than this between a clip's length and its file's is rounding.
constexpr float kLengthSlack = 0.02f;

// Planar 4:2:0: the colour planes have half the rows of the brightness plane.
std::size_t pictureBytesOf(const VideoFrame& frame) {
  const auto rows = static_cast<std::size_t>(frame.height);
  // Rounded up, so that an odd height keeps its last colour row: with height 5 and pitches 8, 4
  // and 4 the picture takes 8 * 5 + (4 + 4) * 3 = 64 bytes.
  const std::size_t halfRows = (rows + 1) / 2;
  return static_cast<std::size_t>(frame.pitches[0]) * rows +
         (static_cast<std::size_t>(frame.pitches[1]) + static_cast<std::size_t>(frame.pitches[2])) * halfRows;
}

}  // namespace

// A video named with one format's extension is found in another's too: a build may ship it only in the
// format its frontend plays (the browser's page has WebM of the Ogg files).
std::optional<std::filesystem::path> MediaFiles::findVideoFile(std::string_view name) const {
  if (auto file = assets_.find(name, {".ogv", ".webm", ".mp4"})) return file;
  const std::filesystem::path named(name);
  // Without an extension to strip, the second lookup would only repeat the first. With one,
  // "clips/intro.ogv" is looked up again as "clips/intro".
  if (!named.has_extension()) return std::nullopt;
  return assets_.find((named.parent_path() / named.stem()).generic_string(), {".ogv", ".webm", ".mp4"});
}

MediaFiles::MediaFiles(AssetFolder assets, MixerDevice& device) : assets_(std::move(assets)), device_(device) {}

MediaFiles::~MediaFiles() = default;

// The device has to be ready before a sound is first asked for: the silent entry made without it
// is kept, and later calls return that one.
MediaFiles::Sound& MediaFiles::loadSound(std::string_view name) {
  if (const auto found = sounds_.find(name); found != sounds_.end()) return found->second;
  Sound sound;
  const auto file = assets_.find(name, {".ogg", ".wav"});
  if (!file) {
    engine::debugLog("sound \"" + std::string(name) + "\" has no file among the assets; it plays as silence");
  } else if (!device_.ready()) {
    engine::debugLog("sound \"" + std::string(name) + "\" cannot be decoded without the mixer; it plays as silence");
  } else {
    sound.chunk.reset(sdlMixer()->Mix_LoadWAV(file->string().c_str()));  // the device is open: loaded
    if (!sound.chunk) {
      engine::debugLog("sound \"" + std::string(name) + "\" cannot be read (" + SDL_GetError() + "); it plays as silence");
    }
  }
  const double seconds = sound.chunk ? MixerDevice::secondsOf(sound.chunk->alen) : 0.0;
  sound.clip = engine::makeAudioClip(std::string(name), static_cast<float>(seconds));
  return sounds_.emplace(std::string(name), std::move(sound)).first->second;
}

engine::AudioClipRef MediaFiles::audioClip(std::string_view name) { return loadSound(name).clip; }

Mix_Chunk* MediaFiles::sound(const engine::AudioClip& clip) {
  Sound& sound = loadSound(clip.name);
  // Only a clip made elsewhere is compared: the entry's own clip took its length from the file,
  // and without a chunk there is no file length to compare with. The first such clip settles it
  // for the entry. A clip said to last 1.55 s against a file of 1.50 s is reported, one of 1.51 s
  // is not.
  if (!sound.lengthChecked && sound.chunk && &clip != sound.clip.get()) {
    sound.lengthChecked = true;
    if (std::abs(clip.length - sound.clip->length) > kLengthSlack) {
      engine::debugLog(fmt::format("sound \"{}\" is said to last {:.3f} s but its file lasts {:.3f} s", clip.name,
                                   clip.length, sound.clip->length));
    }
  }
  return sound.chunk.get();
}

MediaFiles::Video& MediaFiles::loadVideo(std::string_view name) {
  if (const auto found = videos_.find(name); found != videos_.end()) return found->second;
  Video video;
  if (const auto file = findVideoFile(name)) {
    video.decoder = FfmpegVideoDecoder::open(*file);
  } else {
    engine::debugLog("video \"" + std::string(name) + "\" has no file among the assets; it shows a placeholder");
  }
  // The decoder is null when no file was found or it could not be opened; the entry then stays
  // without pictures and sound.
  const double seconds = video.decoder ? video.decoder->length() : 0.0;
  video.clip = engine::makeVideoClip(std::string(name), static_cast<float>(seconds));
  return videos_.emplace(std::string(name), std::move(video)).first->second;
}

engine::VideoClipRef MediaFiles::videoClip(std::string_view name) { return loadVideo(name).clip; }

const VideoFrame* MediaFiles::frameAt(const engine::VideoClip& clip, double seconds) {
  Video& video = loadVideo(clip.name);
  const VideoFrame* frame = video.decoder ? video.decoder->frameAt(seconds) : nullptr;
  // A null frame leaves the size of the last picture in place.
  if (frame) video.pictureBytes = pictureBytesOf(*frame);
  return frame;
}

const std::vector<std::int16_t>& MediaFiles::videoSound(const engine::VideoClip& clip) {
  Video& video = loadVideo(clip.name);
  // The flag is needed beside the vector: a video without a sound track decodes to an empty one,
  // which would otherwise be decoded again at every call.
  if (!video.soundDecoded && video.decoder) {
    video.sound = video.decoder->decodeSound(MixerDevice::kRate, MixerDevice::kChannels);
    video.soundDecoded = true;
  }
  return video.sound;
}

std::size_t MediaFiles::decodedSoundBytes() const {
  std::size_t bytes = 0;
  for (const auto& [name, sound] : sounds_) bytes += sound.chunk ? sound.chunk->alen : 0U;
  // A chunk's alen is already in bytes, while the vector counts samples of two bytes each.
  for (const auto& [name, video] : videos_) bytes += video.sound.size() * sizeof(std::int16_t);
  return bytes;
}

std::size_t MediaFiles::decodedVideoPictureBytes() const {
  std::size_t bytes = 0;
  // A video that has not given a picture yet counts as 0.
  for (const auto& [name, video] : videos_) bytes += video.pictureBytes;
  return bytes;
}

}  // namespace platform
