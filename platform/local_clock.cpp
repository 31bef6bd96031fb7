/*
 * Reads the system clock afresh on each call; the reentrant conversions fill a caller's buffer,
 * and month and year lose their offsets.
 */
#include "platform/local_clock.h"

#include <ctime>

namespace kv {

LocalDate local_today() {
  const time_t t = time(nullptr);
  tm local{};
  localtime_r(&t, &local);
  return {local.tm_mon + 1, local.tm_mday, local.tm_year + 1900};
}

std::string utc_stamp() {
  const time_t t = time(nullptr);
  tm utc{};
  gmtime_r(&t, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

}  // namespace kv
