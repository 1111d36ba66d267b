/*
 * Loads the five FFmpeg libraries at run time and fills one table with their functions. The first
 * request opens each library by its versioned name, then looks up every function, and the outcome
 * is kept for the whole process. The table is handed out only when all of that succeeded, so a
 * caller holding a pointer to it can call any entry without testing it for null.
 */
#include "platform/ffmpeg/ffmpeg_library.hpp"

#include <dlfcn.h>
#include <fmt/format.h>

#include <array>
#include <memory>
#include <string>

#include "engine/log.hpp"
#include "platform/common/shared_library.hpp"

namespace platform {
namespace {

// unique_ptr skips the deleter for a null handle, so a library that failed to open is never passed
// to dlclose.
struct LibraryCloser {
  void operator()(void* library) const { dlclose(library); }
};
using Library = std::unique_ptr<void, LibraryCloser>;

// The libraries by the names of the versions the game was built against: the table's function
// types come from those versions' headers.
enum LibraryIndex : std::size_t { AvUtil, SwResample, SwScale, AvCodec, AvFormat, kLibraryCount };

// The names must stand in the order of LibraryIndex, since bindAll picks the handles by that
// index. A header major version of 59 for libavutil gives "libavutil.so.59".
std::array<std::string, kLibraryCount> libraryNames() {
  return {fmt::format("libavutil.so.{}", LIBAVUTIL_VERSION_MAJOR),
          fmt::format("libswresample.so.{}", LIBSWRESAMPLE_VERSION_MAJOR),
          fmt::format("libswscale.so.{}", LIBSWSCALE_VERSION_MAJOR),
          fmt::format("libavcodec.so.{}", LIBAVCODEC_VERSION_MAJOR),
          fmt::format("libavformat.so.{}", LIBAVFORMAT_VERSION_MAJOR)};
}

// The first function missing from the libraries, or empty when the table is whole.
std::string bindAll(const std::array<Library, kLibraryCount>& libraries, FfmpegLibrary& api) {
  // Each library gets its own binder, and so its own record of the first name it lacks. A function
  // added to the table must be bound here too, or its pointer stays null while the table still
  // counts as whole.
  SymbolBinder format(libraries[AvFormat].get());
  format.bind("avformat_open_input", api.avformat_open_input)
      .bind("avformat_find_stream_info", api.avformat_find_stream_info)
      .bind("avformat_close_input", api.avformat_close_input)
      .bind("av_find_best_stream", api.av_find_best_stream)
      .bind("av_read_frame", api.av_read_frame)
      .bind("av_seek_frame", api.av_seek_frame);
  SymbolBinder codec(libraries[AvCodec].get());
  codec.bind("avcodec_find_decoder", api.avcodec_find_decoder)
      .bind("avcodec_alloc_context3", api.avcodec_alloc_context3)
      .bind("avcodec_parameters_to_context", api.avcodec_parameters_to_context)
      .bind("avcodec_open2", api.avcodec_open2)
      .bind("avcodec_free_context", api.avcodec_free_context)
      .bind("avcodec_send_packet", api.avcodec_send_packet)
      .bind("avcodec_receive_frame", api.avcodec_receive_frame)
      .bind("avcodec_flush_buffers", api.avcodec_flush_buffers)
      .bind("av_packet_alloc", api.av_packet_alloc)
      .bind("av_packet_free", api.av_packet_free)
      .bind("av_packet_unref", api.av_packet_unref);
  SymbolBinder util(libraries[AvUtil].get());
  util.bind("av_strerror", api.av_strerror)
      .bind("av_frame_alloc", api.av_frame_alloc)
      .bind("av_frame_free", api.av_frame_free)
      .bind("av_frame_unref", api.av_frame_unref)
      .bind("av_frame_move_ref", api.av_frame_move_ref)
      .bind("av_image_get_buffer_size", api.av_image_get_buffer_size)
      .bind("av_image_fill_arrays", api.av_image_fill_arrays)
      .bind("av_channel_layout_default", api.av_channel_layout_default);
  SymbolBinder resample(libraries[SwResample].get());
  resample.bind("swr_alloc_set_opts2", api.swr_alloc_set_opts2)
      .bind("swr_init", api.swr_init)
      .bind("swr_free", api.swr_free)
      .bind("swr_get_out_samples", api.swr_get_out_samples)
      .bind("swr_convert", api.swr_convert);
  SymbolBinder scale(libraries[SwScale].get());
  scale.bind("sws_getCachedContext", api.sws_getCachedContext)
      .bind("sws_scale", api.sws_scale)
      .bind("sws_freeContext", api.sws_freeContext);
  // Every binder has finished by now, so this order alone decides which missing name is reported
  // when several libraries lack one.
  for (const SymbolBinder* binder : {&format, &codec, &util, &resample, &scale}) {
    if (!binder->missing().empty()) return binder->missing();
  }
  return {};
}

// Keeps the handles beside the pointers taken from them, so that both live equally long. `whole`
// turns true only as the last step of loading; until then the table may be partly null.
struct Loaded {
  std::array<Library, kLibraryCount> libraries;
  FfmpegLibrary api;
  bool whole = false;
};

// Gives back an object even on failure, with `whole` still false, so the caller tests that flag
// and not the pointer.
std::unique_ptr<Loaded> load() {
  auto loaded = std::make_unique<Loaded>();
  const std::array<std::string, kLibraryCount> names = libraryNames();
  for (std::size_t i = 0; i < kLibraryCount; ++i) {
    // Local: FFmpeg's symbols (and those of the codecs it brings) stay out of the game's own
    // lookups. Never unloaded: some of the codec libraries keep what they set up at load in their
    // own globals until the process ends.
    loaded->libraries[i] = Library(dlopen(names[i].c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE));
    if (!loaded->libraries[i]) {
      // dlerror clears its message as it returns it, so it is called once and the result kept; it
      // may also return null.
      const char* why = dlerror();
      engine::debugLog(fmt::format("video: {} cannot be loaded ({}); the game plays without video", names[i],
                                   why ? why : "no reason given"));
      return loaded;
    }
  }
  if (const std::string missing = bindAll(loaded->libraries, loaded->api); !missing.empty()) {
    engine::debugLog(fmt::format("video: FFmpeg has no {}; the game plays without video", missing));
    return loaded;
  }
  loaded->whole = true;
  return loaded;
}

}  // namespace

const FfmpegLibrary* ffmpegLibrary() {
  // A local static is initialised once even when several threads arrive together: the others wait
  // for the load to finish. A failed load is remembered as well, so later calls neither retry nor
  // log again.
  static const std::unique_ptr<Loaded> loaded = load();
  return loaded->whole ? &loaded->api : nullptr;
}

}  // namespace platform
