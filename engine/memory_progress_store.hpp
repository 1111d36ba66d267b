#pragma once

#include <cstdint>

#include "engine/progress_store.hpp"
#include "engine/store_map.hpp"

namespace engine {

// A progress store that lives in memory only: for tests and headless runs.
class MemoryProgressStore final : public ProgressStore {
public:
  [[nodiscard]] std::string getString(std::string_view key, std::string_view fallback = "") const override;
  [[nodiscard]] std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const override;
  [[nodiscard]] float getFloat(std::string_view key, float fallback = 0.0f) const override;
  [[nodiscard]] bool hasKey(std::string_view key) const override;
  [[nodiscard]] bool stringEquals(std::string_view key, std::string_view value) const override;

  void setString(std::string_view key, std::string_view value) override;
  void setInt(std::string_view key, std::int32_t value) override;
  void setFloat(std::string_view key, float value) override;

  // Writes that changed a value (a write of what the key already holds does not count), so that a
  // test can tell "this wrote nothing new" from "this wrote the same thing again".
  [[nodiscard]] std::uint64_t changingWrites() const noexcept { return changingWrites_; }
  [[nodiscard]] const StoreMap& values() const noexcept { return values_; }

private:
  void count(bool changed) noexcept { changingWrites_ += changed ? 1 : 0; }

  StoreMap values_;
  std::uint64_t changingWrites_ = 0;
};

}  // namespace engine
