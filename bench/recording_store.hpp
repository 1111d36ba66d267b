#pragma once

#include <utility>
#include <vector>

#include "bench/store_traffic.hpp"
#include "engine/memory_progress_store.hpp"
#include "engine/progress_store.hpp"

namespace bench {

// An in-memory store that writes down every read, so that a floor can make the same reads of
// the same keys on a raw hash map.
class RecordingStore final : public engine::ProgressStore {
public:
  [[nodiscard]] std::string getString(std::string_view key, std::string_view fallback = "") const override;
  [[nodiscard]] std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const override;
  [[nodiscard]] float getFloat(std::string_view key, float fallback = 0.0f) const override;
  [[nodiscard]] bool hasKey(std::string_view key) const override;
  [[nodiscard]] bool stringEquals(std::string_view key, std::string_view value) const override;

  void setString(std::string_view key, std::string_view value) override { values_.setString(key, value); }
  void setInt(std::string_view key, std::int32_t value) override { values_.setInt(key, value); }
  void setFloat(std::string_view key, float value) override { values_.setFloat(key, value); }

  void startRecording() { recording_ = true; }
  // The reads since the last take, handed over and forgotten.
  [[nodiscard]] std::vector<StoreRead> takeReads() { return std::exchange(reads_, {}); }
  [[nodiscard]] const engine::StoreMap& values() const { return values_.values(); }

private:
  void note(ReadKind kind, std::string_view key, std::string_view value = {}) const;

  engine::MemoryProgressStore values_;
  bool recording_ = false;
  mutable std::vector<StoreRead> reads_;
};

}  // namespace bench
