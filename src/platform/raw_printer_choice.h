#pragma once

// Which raw printer the program uses, from config.json:
//     "printer": {"device": "/dev/usb/lp0"}
// sends every job straight to that device file; without it (or with an empty device) jobs go
// to the default CUPS printer.

#include "core/settings.h"
#include "core/raw_printer.h"

#include <memory>

namespace tovel::platform {

std::unique_ptr<RawPrinter> make_raw_printer(const Json& config);

} // namespace tovel::platform
