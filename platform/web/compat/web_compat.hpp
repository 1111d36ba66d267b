#pragma once

// The web build's compiler (Debian's emscripten 3.1.6: clang 14 with its libc++) lacks a few
// C++20 pieces that the game uses and the desktop compiler has. This header, forced in front of
// every file of the web build only, fills them in, so that the game's code stays as it is:
//
// - <coroutine>: libc++ 14 has the coroutine machinery only as <experimental/coroutine>; the
//   folder beside this header holds a <coroutine> that names it in std (see ./coroutine).
// - std::bit_cast: the compiler's __builtin_bit_cast, which is exactly what the standard asks.
// - std::stop_token, std::stop_source and std::jthread: the web build has no threads (a site that
//   needs none runs from any static host), so a jthread here runs nothing: making one throws the
//   std::system_error a failed thread start gives. Only the types have to exist for the headers
//   that name them; the web build never starts one.
// - std::from_chars for double and float: libc++ 14 parses integers only.
// - renameat2, SEEK_DATA and SEEK_HOLE, which its C library lacks (see below).
//
// Nothing here is used by the desktop build, which includes none of it.

#include <pthread.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>

namespace std {

template <class To, class From>
  requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
[[nodiscard]] constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}

class stop_token {
public:
  stop_token() noexcept = default;
  explicit stop_token(shared_ptr<bool> stopped) noexcept : stopped_(std::move(stopped)) {}
  [[nodiscard]] bool stop_requested() const noexcept { return stopped_ && *stopped_; }
  [[nodiscard]] bool stop_possible() const noexcept { return static_cast<bool>(stopped_); }

private:
  shared_ptr<bool> stopped_;
};

class stop_source {
public:
  stop_source() : stopped_(make_shared<bool>(false)) {}
  [[nodiscard]] stop_token get_token() const noexcept { return stop_token(stopped_); }
  bool request_stop() noexcept { return !std::exchange(*stopped_, true); }
  [[nodiscard]] bool stop_requested() const noexcept { return *stopped_; }

private:
  shared_ptr<bool> stopped_;
};

class jthread {
public:
  jthread() noexcept = default;
  template <class Function>
  explicit jthread(Function&&) {
    throw system_error(make_error_code(errc::resource_unavailable_try_again), "the web build has no threads");
  }
  jthread(jthread&&) noexcept = default;
  jthread& operator=(jthread&&) noexcept = default;
  using native_handle_type = pthread_t;
  [[nodiscard]] bool joinable() const noexcept { return false; }
  [[nodiscard]] native_handle_type native_handle() noexcept { return {}; }
  void join() {}
  bool request_stop() noexcept { return source_.request_stop(); }
  [[nodiscard]] stop_token get_stop_token() const noexcept { return source_.get_token(); }

private:
  stop_source source_;
};

// Parses a decimal or scientific number as the standard's from_chars does for chars_format::general
// (no leading spaces or plus sign, no hexadecimal): the text is copied so that strtod stops at its end.
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  if (first == last || *first == '+' || *first == ' ') return {first, errc::invalid_argument};
  const string text(first, last);
  if (text.find_first_of("xX") != string::npos) return {first, errc::invalid_argument};
  char* end = nullptr;
  errno = 0;
  const double parsed = strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE) return {stop, errc::result_out_of_range};
  value = parsed;
  return {stop, errc{}};
}

inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  double wide = 0.0;
  from_chars_result result = from_chars(first, last, wide);
  if (result.ec != errc{}) return result;
  if (isfinite(wide) && !isfinite(static_cast<float>(wide))) return {result.ptr, errc::result_out_of_range};
  value = static_cast<float>(wide);
  return result;
}

}  // namespace std

// The browser's file system has no renameat2; it says so the way a Linux file system that cannot
// rename without replacing does (ENOSYS), and the store then renames after checking the name is free,
// which in a page that runs one thread is just as safe.
inline constexpr unsigned int RENAME_NOREPLACE = 1U;
inline int renameat2(int, const char*, int, const char*, unsigned int) noexcept {
  errno = ENOSYS;
  return -1;
}

// Nor can it tell where a file's holes are: lseek refuses these (EINVAL), which the store takes, as
// on any such file system, as a file to be copied whole.
inline constexpr int SEEK_DATA = 3;
inline constexpr int SEEK_HOLE = 4;
