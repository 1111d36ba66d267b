#pragma once

#include <dlfcn.h>

#include <string>

namespace platform {

// Binds the functions of a library loaded while the game runs, by name, into a table of function
// pointers; the first name that cannot be found is remembered, so that a library of another
// version is refused as a whole rather than called through a null pointer.
class SymbolBinder {
public:
  // `library` is a handle from dlopen, or RTLD_DEFAULT to look through everything loaded.
  explicit SymbolBinder(void* library) : library_(library) {}

  template <class Function>
  SymbolBinder& bind(const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library_, name));
    if (!function && missing_.empty()) missing_ = name;
    return *this;
  }
  [[nodiscard]] const std::string& missing() const { return missing_; }

private:
  void* library_;
  std::string missing_;
};

}  // namespace platform
