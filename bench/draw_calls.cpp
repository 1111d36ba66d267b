/*
 * Stands between the program and SDL, SDL_image and SDL_ttf: each exported function notes the
 * call, then hands the same arguments to the library's own function and returns its result.
 * Drawing calls become DrawCall records that reach the current DrawRecording through one shared
 * pointer; loads and text renders only raise counters in `work`. Replaying goes straight to the
 * library functions, so it is neither recorded nor counted.
 */
#include "bench/draw_calls.hpp"

#include <SDL_image.h>
#include <SDL_ttf.h>
#include <dlfcn.h>

namespace bench {
namespace {

// Null while nothing is being recorded. It is a plain pointer with no lock, set and cleared by
// DrawRecording's constructor and destructor.
DrawRecording* recording = nullptr;
PictureWork work;

// The library's own function of that name, the one ours stands in front of.
template <class Function>
Function next(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

using Clear = int (*)(SDL_Renderer*);
using Fill = int (*)(SDL_Renderer*, const SDL_FRect*);
using Copy = int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*);
using CopyTurned = int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*, double, const SDL_FPoint*,
                           SDL_RendererFlip);
using LoadFile = SDL_Surface* (*)(const char*);
using LoadSvg = SDL_Surface* (*)(SDL_RWops*, int, int);
using RenderText = SDL_Surface* (*)(TTF_Font*, const char*, SDL_Color, Uint32);

const Clear realClear = next<Clear>("SDL_RenderClear");
const Fill realFill = next<Fill>("SDL_RenderFillRectF");
const Copy realCopy = next<Copy>("SDL_RenderCopyF");
const CopyTurned realCopyTurned = next<CopyTurned>("SDL_RenderCopyExF");
// SDL_image and SDL_ttf are loaded by the game the first time it needs them, which is before it
// first calls into them (it finds these stand-ins then, as the program exports them): their own
// functions are looked up on the first call.
template <class Function>
Function nextOnFirstCall(const char* name, Function& found) {
  // The pointer is kept in `found`, so later calls skip the symbol search.
  if (!found) found = next<Function>(name);
  return found;
}
LoadFile realLoadFile = nullptr;
LoadSvg realLoadSvg = nullptr;
RenderText realRenderText = nullptr;

// Clears and fills take their colour from the renderer, not from their arguments, so it has to be
// read before the call goes on; a later colour change would otherwise lose it.
DrawCall drawState(SDL_Renderer* renderer, DrawCall::Kind kind) {
  DrawCall call;
  call.kind = kind;
  SDL_GetRenderDrawColor(renderer, &call.colour.r, &call.colour.g, &call.colour.b, &call.colour.a);
  SDL_GetRenderDrawBlendMode(renderer, &call.blend);
  return call;
}

// A copy is tinted by the texture's own colour and alpha, which may change between two copies of
// one texture, so each record keeps its own. The texture is held by pointer only and must still
// exist when the calls are replayed.
DrawCall copyState(SDL_Texture* texture, const SDL_FRect* rect, DrawCall::Kind kind) {
  DrawCall call;
  call.kind = kind;
  call.texture = texture;
  if (rect) call.rect = *rect;
  SDL_GetTextureColorMod(texture, &call.colour.r, &call.colour.g, &call.colour.b);
  SDL_GetTextureAlphaMod(texture, &call.colour.a);
  return call;
}

}  // namespace

void noteDrawCall(const DrawCall& call) {
  if (recording) recording->calls_.push_back(call);
}

DrawRecording::DrawRecording() { recording = this; }

DrawRecording::~DrawRecording() { recording = nullptr; }

void replay(SDL_Renderer* renderer, const std::vector<DrawCall>& calls) {
  for (const DrawCall& call : calls) {
    switch (call.kind) {
      case DrawCall::Kind::Clear:
        SDL_SetRenderDrawColor(renderer, call.colour.r, call.colour.g, call.colour.b, call.colour.a);
        realClear(renderer);
        break;
      case DrawCall::Kind::Fill:
        // The blend mode is set for fills only: SDL's clear ignores it, and copies use the
        // texture's own.
        SDL_SetRenderDrawBlendMode(renderer, call.blend);
        SDL_SetRenderDrawColor(renderer, call.colour.r, call.colour.g, call.colour.b, call.colour.a);
        realFill(renderer, &call.rect);
        break;
      case DrawCall::Kind::Copy:
      case DrawCall::Kind::CopyTurned:
        SDL_SetTextureColorMod(call.texture, call.colour.r, call.colour.g, call.colour.b);
        SDL_SetTextureAlphaMod(call.texture, call.colour.a);
        if (call.kind == DrawCall::Kind::Copy) {
          realCopy(renderer, call.texture, nullptr, &call.rect);
        } else {
          // A null centre makes SDL turn the picture about the middle of its rectangle, which
          // differs from a centre of (0, 0); hence the separate flag.
          realCopyTurned(renderer, call.texture, nullptr, &call.rect, call.angle, call.hasCentre ? &call.centre : nullptr,
                         call.flip);
        }
        break;
    }
  }
}

// Returns a copy, so a caller can take one before and one after a stretch of frames and subtract.
PictureWork pictureWorkSoFar() { return work; }

}  // namespace bench

using bench::DrawCall;

extern "C" {

int SDL_RenderClear(SDL_Renderer* renderer) {
  bench::noteDrawCall(bench::drawState(renderer, DrawCall::Kind::Clear));
  return bench::realClear(renderer);
}

int SDL_RenderFillRectF(SDL_Renderer* renderer, const SDL_FRect* rect) {
  DrawCall call = bench::drawState(renderer, DrawCall::Kind::Fill);
  if (rect) call.rect = *rect;
  bench::noteDrawCall(call);
  return bench::realFill(renderer, rect);
}

int SDL_RenderCopyF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect* rect) {
  bench::noteDrawCall(bench::copyState(texture, rect, DrawCall::Kind::Copy));
  return bench::realCopy(renderer, texture, source, rect);
}

int SDL_RenderCopyExF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect* rect,
                      const double angle, const SDL_FPoint* centre, const SDL_RendererFlip flip) {
  DrawCall call = bench::copyState(texture, rect, DrawCall::Kind::CopyTurned);
  call.angle = angle;
  call.hasCentre = centre != nullptr;
  if (centre) call.centre = *centre;
  call.flip = flip;
  bench::noteDrawCall(call);
  return bench::realCopyTurned(renderer, texture, source, rect, angle, centre, flip);
}

SDL_Surface* IMG_Load(const char* file) {
  // Counted before the call, so a load that fails counts too.
  ++bench::work.bitmapLoads;
  return bench::nextOnFirstCall("IMG_Load", bench::realLoadFile)(file);
}

SDL_Surface* IMG_LoadSizedSVG_RW(SDL_RWops* source, int width, int height) {
  ++bench::work.svgRasterisations;
  return bench::nextOnFirstCall("IMG_LoadSizedSVG_RW", bench::realLoadSvg)(source, width, height);
}

SDL_Surface* TTF_RenderUTF8_Blended_Wrapped(TTF_Font* font, const char* text, SDL_Color colour, Uint32 wrapLength) {
  ++bench::work.textRenders;
  return bench::nextOnFirstCall("TTF_RenderUTF8_Blended_Wrapped", bench::realRenderText)(font, text, colour, wrapLength);
}

}  // extern "C"
