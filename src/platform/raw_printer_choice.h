#pragma once

// Which raw printer the program uses, from config.json:
//     "printer": {"device": "/dev/usb/lp0"}
// sends every job straight to that device file; without it (or with an empty device) jobs go
// to the default CUPS printer.

#include "core/raw_printer.h"
#include "core/settings.h"

#include <memory>

namespace tovel::platform {

std::unique_ptr<RawPrinter> make_raw_printer(const Json& config);

// The A5 tax invoices go as PDF jobs to the CUPS queue named by
//     "printer": {"a5_queue": "a5"}
// and nowhere without it (null).
std::unique_ptr<RawPrinter> make_a5_printer(const Json& config);

} // namespace tovel::platform
