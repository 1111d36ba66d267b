#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The persistent map from text keys to a string, a 32-bit integer or a 32-bit float that holds
// everything one scene tells another and everything that outlives a run. A key holds one type at
// a time: reading it as another type yields the reader's default. The game never deletes a key.
//
// Writes take effect at once for every later read. Implementations that keep the map on disk
// gather the writes of a frame and make them durable together when the frame ends.
class ProgressStore {
public:
  virtual ~ProgressStore() = default;

  [[nodiscard]] virtual std::string getString(std::string_view key, std::string_view fallback = "") const = 0;
  [[nodiscard]] virtual std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const = 0;
  [[nodiscard]] virtual float getFloat(std::string_view key, float fallback = 0.0f) const = 0;
  [[nodiscard]] virtual bool hasKey(std::string_view key) const = 0;

  // True when the key holds exactly this string; the common "is this flag YES" test, without a copy.
  [[nodiscard]] virtual bool stringEquals(std::string_view key, std::string_view value) const = 0;

  virtual void setString(std::string_view key, std::string_view value) = 0;
  virtual void setInt(std::string_view key, std::int32_t value) = 0;
  virtual void setFloat(std::string_view key, float value) = 0;

  // Called by the frame loop once per frame, after everything that may write: the frame's writes
  // become one unit that lands on disk whole or not at all. The in-memory store does nothing.
  virtual void endFrame() {}

  // Waits until every write handed over so far is durable (closing, going to the background).
  virtual void flush() {}
};

}  // namespace engine
