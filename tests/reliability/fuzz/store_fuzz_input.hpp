#pragma once

#include <string_view>

// How one input of the store's fuzzer is laid out: the bytes of the store file, then, when the
// input holds this mark, the bytes of the file's write-ahead log after it.
namespace store_fuzz {

inline constexpr std::string_view kLogMark = "\n--wal--\n";

}  // namespace store_fuzz
