#include "platform/device_file_printer.h"

#include <QFile>

namespace tovel::platform {

void DeviceFilePrinter::print(const QString&, const std::vector<QByteArray>& pieces)
{
    QFile device(device_);
    // Unbuffered, so that a write error shows at the piece that caused it.
    if (!device.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw PrintError(
            QStringLiteral("Cannot open the printer device %1: %2").arg(device_, device.errorString()).toStdString());
    for (const QByteArray& piece : pieces) {
        if (device.write(piece) != piece.size())
            throw PrintError(QStringLiteral("Writing to the printer device %1 failed: %2")
                                 .arg(device_, device.errorString())
                                 .toStdString());
    }
}

} // namespace tovel::platform
