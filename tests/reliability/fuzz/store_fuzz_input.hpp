#pragma once

#include <string_view>

// How one input of the store's fuzzer is laid out: the bytes of the store file, then, when the
// input holds the first mark, the bytes of the file's write-ahead log after it, and when it holds
// the second, the bytes of the store's log of changes after that.
namespace store_fuzz {

inline constexpr std::string_view kLogMark = "\n--wal--\n";
inline constexpr std::string_view kChangesMark = "\n--changes--\n";

}  // namespace store_fuzz
