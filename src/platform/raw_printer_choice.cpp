#include "platform/raw_printer_choice.h"

#include "platform/cups_printer.h"
#include "platform/device_file_printer.h"

namespace tovel::platform {

std::unique_ptr<RawPrinter> make_raw_printer(const Json& config)
{
    const auto printer = config.find("printer");
    if (printer != config.end() && printer->is_object()) {
        const auto device = printer->find("device");
        if (device != printer->end() && device->is_string() && !device->get<std::string>().empty())
            return std::make_unique<DeviceFilePrinter>(QString::fromStdString(device->get<std::string>()));
    }
    return std::make_unique<CupsPrinter>();
}

} // namespace tovel::platform
