#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace support {

// Tests run with the debug log captured instead of printed (TWEEKO_TEST_LOG=1 prints it too).
// A test reads what was logged since it began.
const std::vector<std::string>& loggedLines();
void clearLoggedLines();
// True when some line logged since the test began contains `fragment`.
bool logged(std::string_view fragment);

}  // namespace support
