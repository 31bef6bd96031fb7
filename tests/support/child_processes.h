#pragma once
// The test process's children, looked at without reaping any.

namespace kv::test {

// None left, some running, or one ended and not reaped (a zombie).
enum class Children { none, running, ended };
Children children();

}  // namespace kv::test
