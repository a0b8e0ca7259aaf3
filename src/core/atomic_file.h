#pragma once

// Replacing a file's contents so that a failure leaves the old file whole: the bytes go to a
// temporary file in the same folder, which is renamed over the old one only when complete.

#include <QByteArray>
#include <QString>

namespace tovel {

// True when `path` now holds exactly `bytes`; otherwise `error` (if given) says why and the
// file is as it was.
bool write_file_atomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Removes the temporary files that a writer killed part-way left beside `path` (the writer
// names them after the file with a dot and six letters or digits: config.json.Ab12Cd). The
// file name may be a wildcard: docs/*.txt.
void remove_atomic_leftovers(const QString& path);

} // namespace tovel
