#pragma once

// The record of recent changes as files of the second version kept it, written the way those
// games wrote it: the format byte, the entries, a hash of both.

#include <string>

#include "platform/store/pending_rows.hpp"
#include "platform/store/recent_changes.hpp"
#include "platform/common/word_hash.hpp"

namespace store_test {

inline std::string secondVersionRecord(const platform::PendingRows& rows) {
  namespace recent_changes = platform::recent_changes;
  std::string record(1, static_cast<char>(recent_changes::kFormat));
  recent_changes::appendEntries(rows, record);
  recent_changes::appendLittleEndian(record, platform::wordHash(record), 8);
  return record;
}

}  // namespace store_test
