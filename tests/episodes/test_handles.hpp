#pragma once

#include "engine/handle.hpp"

namespace episodes_test {

// The typed handle a scene author's field holds, to a behaviour the test made.
template <class T>
engine::Handle<T> handleTo(const T& behaviour) {
  return engine::Handle<T>(behaviour.handle().id());
}

}  // namespace episodes_test
