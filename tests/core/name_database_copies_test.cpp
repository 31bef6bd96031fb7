// Two copies of the program adding entries to one NAMES.DAT at the same
// time: no entry one of them wrote is blanked by the other's gap fill.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "core/name_database.h"
#include "core/record_file.h"
#include "support/temp_dir.h"

namespace kv {
namespace {

using test::TempDir;

std::string name_of(int n) {
  return "Entry " + std::to_string(n);
}

// One copy: stores the entries from `first` on, every second one, each past
// the end of the file when its turn comes, after `start_us`.
[[noreturn]] void add_entries(int first, int start_us, const int go[2]) {
  ::close(go[1]);
  char b;
  (void)::read(go[0], &b, 1);  // the end of the pipe starts both
  ::usleep(useconds_t(start_us));
  try {
    for (int n = first; n <= kNameSlots; n += 2) store_name_entry(n, name_of(n), "01011990");
  } catch (const DataFileError&) {
    ::_exit(1);
  }
  ::_exit(0);
}

TEST(NameDatabaseCopies, EntriesAddedPastTheEndByTwoCopiesAreAllKept) {
  // How much later the second copy starts, in microseconds, and how many
  // records the file holds before.
  struct Case {
    int offset_us;
    int records_before;
  };
  const Case cases[] = {{0, 0}, {0, 5}, {20, 0}, {50, 0}, {100, 5}, {200, 0}, {500, 5}};
  for (const Case& c : cases) {
    for (int round = 0; round < 5; ++round) {
      TempDir dir;
      for (int n = 1; n <= c.records_before; ++n) store_name_entry(n, name_of(n), "01011990");
      int go[2];
      ASSERT_EQ(::pipe(go), 0);
      const int first = c.records_before + 1;
      const pid_t a = ::fork();
      if (a == 0) add_entries(first, 0, go);
      const pid_t b = ::fork();
      if (b == 0) add_entries(first + 1, c.offset_us, go);
      ::close(go[0]);
      ::close(go[1]);  // both start
      int status_a = 0, status_b = 0;
      ::waitpid(a, &status_a, 0);
      ::waitpid(b, &status_b, 0);
      EXPECT_EQ(status_a, 0);
      EXPECT_EQ(status_b, 0);
      for (int n = 1; n <= kNameSlots; ++n)
        EXPECT_EQ(picked_name(read_name_record(n)), name_of(n))
            << "entry " << n << ", offset " << c.offset_us << " us, round " << round;
    }
  }
}

}  // namespace
}  // namespace kv
