#pragma once

#include <cstdint>

#include "engine/progress_store.hpp"

namespace bench {

// Passes everything on to another store and counts the writes that change a value (the store
// saves nothing for a write of the value already there), so that a figure can tell a frame that
// had something to save from one that had not.
class ChangeCountingStore final : public engine::ProgressStore {
public:
  explicit ChangeCountingStore(engine::ProgressStore& inner) : inner_(inner) {}

  [[nodiscard]] std::string getString(std::string_view key, std::string_view fallback = "") const override {
    return inner_.getString(key, fallback);
  }
  [[nodiscard]] std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const override {
    return inner_.getInt(key, fallback);
  }
  [[nodiscard]] float getFloat(std::string_view key, float fallback = 0.0f) const override {
    return inner_.getFloat(key, fallback);
  }
  [[nodiscard]] bool hasKey(std::string_view key) const override { return inner_.hasKey(key); }
  [[nodiscard]] bool stringEquals(std::string_view key, std::string_view value) const override {
    return inner_.stringEquals(key, value);
  }

  void setString(std::string_view key, std::string_view value) override;
  void setInt(std::string_view key, std::int32_t value) override;
  void setFloat(std::string_view key, float value) override;
  void endFrame() override { inner_.endFrame(); }
  void flush() override { inner_.flush(); }

  [[nodiscard]] std::uint64_t changes() const { return changes_; }

private:
  engine::ProgressStore& inner_;
  std::uint64_t changes_ = 0;
};

}  // namespace bench
