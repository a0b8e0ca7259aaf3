#pragma once

// Raw jobs written straight to a printer's device file (such as /dev/usb/lp0), for a shop
// without a print server.

#include "core/raw_printer.h"

namespace tovel::platform {

class DeviceFilePrinter : public RawPrinter {
public:
    explicit DeviceFilePrinter(QString device) : device_(std::move(device)) {}

    // The title is not sent: a device takes bytes only. Throws PrintError when the device
    // cannot be opened or takes fewer bytes than given.
    void print(const QString& title, const std::vector<QByteArray>& pieces) override;

private:
    QString device_;
};

} // namespace tovel::platform
