#pragma once

// The numbers of the documents the counter issues and archives: a series prefix and a serial
// zero-padded to seven digits, "GQP0000042" for a bill, "CN0000007" for a credit note.

#include <QString>
#include <cstdint>
#include <optional>

namespace tovel {

enum class DocumentSeries { Bill, CreditNote };

// "GQP" for bills, "CN" for credit notes.
QString series_prefix(DocumentSeries series);

// The prefix and the serial zero-padded to seven digits; past 9999999 the serial keeps all its
// digits ("GQP10000000").
QString document_number(DocumentSeries series, std::int64_t serial);

// The series of a text made of a prefix and at least one ASCII digit, nothing else; nothing
// for any other text (lower case, spaces, other digits, a path), so that a stored or typed
// text cannot name a file outside the archive.
std::optional<DocumentSeries> document_series(const QString& number);

} // namespace tovel
