#pragma once
// The data files a printed chart reads: NUMLINES.DAT, the lines per page, and
// DEALERID.DAT, who prepared the chart. A missing file is created empty and
// reads as zero bytes; a file that cannot be opened or read throws
// DataFileError.

#include <optional>
#include <string>
#include <vector>

namespace kv {

inline constexpr const char* kLinesFile = "NUMLINES.DAT";
inline constexpr const char* kDealerFile = "DEALERID.DAT";

// Lines per page from record 1 of NUMLINES.DAT; 0 (no page ends) when it holds
// no number.
int read_lines_per_page();

// The preparer's lines from record 1 of DEALERID.DAT, upper case, as the cover
// sheet centres them; nothing when the record names no preparer.
std::optional<std::vector<std::string>> read_preparer_lines();

}  // namespace kv
