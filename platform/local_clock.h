#pragma once
// The host's calendar date and the UTC time stamp, from the system clock.

#include <string>

#include "platform/host.h"

namespace kv {

// Today in the local time zone.
LocalDate local_today();
// Now in UTC as YYYYMMDDTHHMMSSZ.
std::string utc_stamp();

}  // namespace kv
