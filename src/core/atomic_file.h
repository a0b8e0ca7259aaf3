#pragma once

// Replacing a file's contents so that a failure leaves the old file whole: the bytes go to a
// temporary file in the same folder, which is renamed over the old one only when complete.

#include <QByteArray>
#include <QString>

namespace tovel {

// True when `path` now holds exactly `bytes`; otherwise `error` (if given) says why and the
// file is as it was.
bool write_file_atomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

} // namespace tovel
