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

std::unique_ptr<RawPrinter> make_a5_printer(const Json& config)
{
    const auto printer = config.find("printer");
    if (printer == config.end() || !printer->is_object())
        return nullptr;
    const auto queue = printer->find("a5_queue");
    if (queue == printer->end() || !queue->is_string() || queue->get<std::string>().empty())
        return nullptr;
    return std::make_unique<CupsPrinter>(QString(), std::chrono::seconds(30),
                                         QByteArray::fromStdString(queue->get<std::string>()), "application/pdf");
}

} // namespace tovel::platform
