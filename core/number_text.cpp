/*
 * Formats numbers with a sign position and a trailing space, and rounds doubles to bounded
 * integers.
 */
#include "core/number_text.h"

#include <cmath>
#include <cstdio>

namespace kv {

std::string number_text(long value) {
  std::string digits = std::to_string(value < 0 ? -(long long)value : (long long)value);
  return (value < 0 ? "-" : " ") + digits + " ";
}

std::string number_text(float value) {
  if (std::isnan(value) || std::isinf(value)) return value < 0 ? "-1.#INF " : " 1.#INF ";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7G", double(std::fabs(value)));
  std::string body = buf;
  // 0.5 becomes " .5 " and -0.25 becomes "-.25 ".
  if (body.rfind("0.", 0) == 0) body.erase(0, 1);
  return (value < 0 ? "-" : " ") + body + " ";
}

long round_half_even(double value) {
  // NaN and infinities give 0; larger finite values are held at two thousand million either way.
  if (!std::isfinite(value)) return 0;
  if (value > 2e9) return 2000000000L;
  if (value < -2e9) return -2000000000L;
  return long(std::nearbyint(value));  // default rounding mode: to nearest, ties to even
}

}  // namespace kv
