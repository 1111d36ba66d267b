// Smoke check of the web build's libraries (cmake/web/smoke/README.md): each library is called once
// for what the game uses it for. Prints one line per check and exits with the number of failed checks;
// in a browser it also draws the SVG and the text on the canvas, and writes the lines into the page.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <emscripten.h>
#include <fmt/format.h>
#include <lz4.h>
#include <sqlite3.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Raised only by report; main returns it when there is nothing to draw.
int failures = 0;

// Writes the line to standard output and, where there is a document, to a pre element made on
// first use. The script needs its own check for a document because the same build runs on node. A
// failure is only counted, so the checks after it still run.
void report(bool ok, const std::string& what) {
  std::string line = fmt::format("{} {}", ok ? "ok  " : "FAIL", what);
  std::puts(line.c_str());
  EM_ASM(
      {
        if (typeof document != 'undefined') {
          var log = document.getElementById('smoke');
          if (!log) {
            log = document.createElement('pre');
            log.id = 'smoke';
            document.body.appendChild(log);
          }
          log.textContent += UTF8ToString($0) + '\n';
        }
      },
      line.c_str());
  if (!ok) ++failures;
}

// Its two colours are what the pixel checks rely on: the centre (32, 24) lies in the circle, while
// (2, 2) lies in the rectangle alone.
const char kSvg[] =
    "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='48' viewBox='0 0 64 48'>"
    "<rect x='0' y='0' width='64' height='48' fill='#2080ff'/>"
    "<circle cx='32' cy='24' r='16' fill='#ffcc00'/></svg>";

// Converts the whole surface first, so pixels compare equal whatever format each surface was
// loaded in. Returns 0 if the conversion fails, and does not check that x and y are inside.
Uint32 pixelAt(SDL_Surface* surface, int x, int y) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return 0;
  // Rows are pitch bytes apart, which may be more than the width needs, so the index uses pitch /
  // 4. With a pitch of 256, pixel (32, 24) is at 24 * 64 + 32 = 1568.
  Uint32 value = static_cast<Uint32*>(rgba->pixels)[y * (rgba->pitch / 4) + x];
  SDL_FreeSurface(rgba);
  return value;
}

// Kept outside main because frame takes no arguments and goes on being called after main has
// returned.
SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* picture = nullptr;
SDL_Texture* text = nullptr;
int textW = 0, textH = 0;

// Draws one picture per call and returns, as the browser needs control back between frames. main
// starts it only once both textures exist.
void frame() {
  SDL_Event event;
  // Events are taken and dropped, just to keep the queue from filling up.
  while (SDL_PollEvent(&event)) {
  }
  SDL_SetRenderDrawColor(renderer, 30, 30, 40, 255);
  SDL_RenderClear(renderer);
  // The size of the SVG rendered at 256 by 192, so it is drawn unscaled. It ends at y = 232, 28
  // pixels above the label.
  SDL_Rect where{40, 40, 256, 192};
  SDL_RenderCopy(renderer, picture, nullptr, &where);
  SDL_Rect label{40, 260, textW, textH};
  SDL_RenderCopy(renderer, text, nullptr, &label);
  SDL_RenderPresent(renderer);
}

}  // namespace

// Runs the checks one after another; each copes with null from a step that failed, so one broken
// library does not hide the state of the rest. In a browser the surfaces made on the way are then
// turned into textures and drawn.
int main() {
  const bool browser = EM_ASM_INT({ return typeof window != 'undefined' && typeof document != 'undefined'; });
  // The hints have to come before SDL_Init, which is where the drivers are chosen.
  if (!browser) {
    // node has no canvas and no Web Audio: SDL's dummy drivers stand in.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  }

  // SDL
  SDL_version linked;
  SDL_GetVersion(&linked);
  bool sdl = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_TIMER | SDL_INIT_EVENTS) == 0;
  report(sdl, fmt::format("SDL {}.{}.{} init (video {}, audio {}) {}", linked.major, linked.minor, linked.patch,
                          SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "-",
                          SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "-", sdl ? "" : SDL_GetError()));

  // SDL_image: an SVG through nanosvg, at its own size and at a chosen size; PNG out and back in.
  SDL_Surface* svg = IMG_Load_RW(SDL_RWFromConstMem(kSvg, sizeof kSvg - 1), 1);
  // The size alone would only show that the header was parsed; two different pixels show that the
  // shapes were drawn.
  report(svg && svg->w == 64 && svg->h == 48 && pixelAt(svg, 32, 24) != pixelAt(svg, 2, 2),
         fmt::format("IMG_Load_RW svg {}x{} {}", svg ? svg->w : 0, svg ? svg->h : 0, svg ? "" : IMG_GetError()));
  // Four times the SVG's own size in both directions, so its proportions stay the same. The
  // surface is kept for the drawing at the end.
  SDL_Surface* sized = IMG_LoadSizedSVG_RW(SDL_RWFromConstMem(kSvg, sizeof kSvg - 1), 256, 192);
  report(sized && sized->w == 256 && sized->h == 192,
         fmt::format("IMG_LoadSizedSVG_RW {}x{}", sized ? sized->w : 0, sized ? sized->h : 0));
  // The file goes to Emscripten's virtual file system. Without an SVG surface nothing is saved,
  // and the load below is skipped as well.
  bool saved = svg && IMG_SavePNG(svg, "/tmp/smoke.png") == 0;
  SDL_Surface* png = saved ? IMG_Load("/tmp/smoke.png") : nullptr;
  // PNG is lossless, so the centre pixel must come back exactly equal.
  report(png && png->w == 64 && pixelAt(png, 32, 24) == pixelAt(svg, 32, 24),
         fmt::format("IMG_SavePNG + IMG_Load png {}x{} {}", png ? png->w : 0, png ? png->h : 0,
                     png ? "" : IMG_GetError()));

  // SDL_ttf with FreeType
  bool ttfInit = TTF_Init() == 0;
  TTF_Font* font = ttfInit ? TTF_OpenFont("/smoke/font.ttf", 32) : nullptr;
  SDL_Surface* label = nullptr;
  if (font) {
    TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
    TTF_SetFontSize(font, 40);
    SDL_Color white{255, 255, 255, 255};
    // A wrap width of 0 breaks lines only at newlines, so this text stays on one line.
    label = TTF_RenderUTF8_Blended_Wrapped(font, "Tweeko \xc3\xa9t\xc3\xa9 \xe2\x98\x85", white, 0);
  }
  bool inked = false;
  if (label) {
    // Blended text has a transparent background, so any alpha along the middle row means a glyph
    // was drawn. Alpha is the top byte of an RGBA32 pixel on little-endian WebAssembly. The loop
    // stops at the first hit, as each probe converts the whole surface.
    for (int x = 0; x < label->w && !inked; ++x) inked = (pixelAt(label, x, label->h / 2) >> 24) != 0;
  }
  const SDL_version* ttfVersion = TTF_Linked_Version();
  report(label && label->w > 100 && inked,
         fmt::format("SDL_ttf {}.{}.{} text {}x{} {}", ttfVersion->major, ttfVersion->minor, ttfVersion->patch,
                     label ? label->w : 0, label ? label->h : 0, label ? "" : TTF_GetError()));

  // SDL_mixer: decode an Ogg Vorbis file into a chunk and play it. Opening a device needs Web Audio:
  // node has none, and SDL's dummy driver needs a thread, so node checks only the decoder's init.
  int mixFlags = Mix_Init(MIX_INIT_OGG);
  // Mix_Init returns a set of flags, so the Ogg bit is tested on its own.
  report((mixFlags & MIX_INIT_OGG) != 0, "Mix_Init ogg");
  if (!browser) {
    std::puts("skip Mix_OpenAudioDevice, Mix_LoadWAV ogg, Mix_PlayChannel: no Web Audio on node");
  } else {
    // The device may open at another rate than the 48000 asked for, which is why the real format
    // is queried before the length is worked out.
    bool audio = Mix_OpenAudioDevice(48000, AUDIO_F32SYS, 2, 1024, nullptr, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) == 0;
    Mix_Chunk* chunk = audio ? Mix_LoadWAV("/smoke/sound.ogg") : nullptr;
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (audio) Mix_QuerySpec(&freq, &format, &channels);
    // Bytes divided by bytes per second. Stereo 32-bit floats at 48000 Hz take 48000 * 2 * 4 =
    // 384000 bytes a second, so the 0.1 s asked for below is 38400 bytes. Without a chunk or a
    // rate the length is 0, which also avoids dividing by zero.
    const double seconds = chunk && freq ? chunk->alen / double(freq * channels * (SDL_AUDIO_BITSIZE(format) / 8)) : 0;
    report(chunk && seconds > 0.1,
           fmt::format("Mix_LoadWAV ogg {:.2f} s at {} Hz {}", seconds, freq, chunk ? "" : Mix_GetError()));
    // Channel -1 asks for the first free one; the result is the channel used, or -1 on failure.
    report(chunk && Mix_PlayChannel(-1, chunk, 0) >= 0, "Mix_PlayChannel");
  }

  // SQLite in memory
  sqlite3* db = nullptr;
  std::string got;
  // The row starts at 41 and the update makes it 42, so the text read back shows that insert,
  // update and select all worked.
  bool sqliteOk = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
                  sqlite3_exec(db,
                               "CREATE TABLE t(k TEXT PRIMARY KEY, v INTEGER); INSERT INTO t VALUES('a', 41);"
                               "UPDATE t SET v = v + 1;",
                               nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_stmt* stmt = nullptr;
  if (sqliteOk && sqlite3_prepare_v3(db, "SELECT k || '=' || v FROM t", -1, 0, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW) {
    // Copied into a string because the column's text belongs to the statement and is gone once
    // that is finalized.
    got = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
  }
  // Finalizing a null statement does nothing, so this also serves when the prepare failed.
  sqlite3_finalize(stmt);
  sqlite3_close_v2(db);
  report(got == "a=42", fmt::format("SQLite {} in memory: {}", sqlite3_libversion(), got));

  // fmt, and an exception thrown inside it and caught here (-fexceptions)
  std::string formatted = fmt::format("{:>5}|{:.2f}|{}", 42, 3.14159, "x");
  report(formatted == "   42|3.14|x", fmt::format("fmt {} '{}'", FMT_VERSION, formatted));
  std::string caught;
  // fmt::runtime puts off the format check until the call; a literal format string could be
  // rejected at compile time and nothing would be thrown.
  try {
    (void)fmt::format(fmt::runtime("{:d}"), "not a number");
  } catch (const fmt::format_error& error) {
    caught = error.what();
  }
  report(!caught.empty(), fmt::format("exception caught: {}", caught));

  // lz4
  std::string input;
  // 200 times 7 characters gives 1400 bytes, repetitive enough to compress well.
  for (int i = 0; i < 200; ++i) input += "tweeko ";
  // LZ4_compressBound is the worst case for this input size, so the compression cannot run out of
  // room.
  std::vector<char> packed(LZ4_compressBound(int(input.size())));
  int packedSize = LZ4_compress_default(input.data(), packed.data(), int(input.size()), int(packed.size()));
  std::string output(input.size(), '\0');
  int unpacked = LZ4_decompress_safe(packed.data(), output.data(), packedSize, int(output.size()));
  // A failed decompression returns a negative number, so the length check catches it before the
  // contents are compared.
  report(unpacked == int(input.size()) && output == input,
         fmt::format("lz4 {} {} -> {} bytes and back", LZ4_versionString(), input.size(), packedSize));

  if (browser && sdl && sized && label) {
    window = SDL_CreateWindow("smoke", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 640, 360, 0);
    renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
    SDL_RendererInfo info{};
    if (renderer) SDL_GetRendererInfo(renderer, &info);
    picture = renderer ? SDL_CreateTextureFromSurface(renderer, sized) : nullptr;
    text = renderer ? SDL_CreateTextureFromSurface(renderer, label) : nullptr;
    // The label's own size, so that frame draws the text unscaled.
    textW = label->w;
    textH = label->h;
    report(picture && text, fmt::format("renderer {} {}", renderer ? info.name : "-", renderer ? "" : SDL_GetError()));
  }
  report(failures == 0, fmt::format("smoke: {} failed", failures));
  if (picture && text) {
    // Set after the last report, so the title tells whoever watches the page that the log is
    // complete.
    EM_ASM({ document.title = 'smoke done'; });
    // A rate of 0 lets the browser's animation frames set the pace. The last 0 makes the call
    // return at once, so main ends while frame keeps running; the window and textures must not be
    // destroyed here.
    emscripten_set_main_loop(frame, 0, 0);
    return 0;
  }
  return failures;
}
