#pragma once
// A printout made outside the screens: a print job run on a console and a
// printer of a host without a terminal, which keeps every byte printed.

#include <functional>
#include <string>

#include "platform/host.h"
#include "ui/console.h"
#include "ui/print_channel.h"

namespace kv {

// The bytes the job sends to the printer; the host's date is `today`.
std::string captured_printout(LocalDate today,
                              const std::function<void(Console&, PrintChannel&)>& job);

}  // namespace kv
