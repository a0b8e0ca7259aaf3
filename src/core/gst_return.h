#pragma once

// The monthly GSTR-1 statement of outward supplies as CSV files in the layouts of the GST
// portal's offline tool, each file one of its sections, made from the sale-time ledger only:
//
//   b2cs.csv        sales to consumers by place of supply and rate, net of their credit notes
//   b2b.csv         sales to registered buyers, per invoice and rate
//   cdnr.csv        credit notes to registered buyers, per note and rate
//   cdnur.csv       credit notes to unregistered buyers that b2cs cannot take (none here)
//   hsn(b2b).csv,   the HSN summary of each, by HSN and rate, net of the credit notes
//   hsn(b2c).csv
//   docs.csv        the bill and credit-note numbers issued, the cancelled bills counted
//   bills_before_ledger.csv   bills of the period that have no ledger lines, only when some
//                             exist: they cannot be itemised and are listed, not guessed
//
// Amounts are written with two decimals from whole paise, so every table adds up to the
// ledger to the paisa. Cancelled bills count in docs only. A credit note counts in the period
// it was made, whatever the month of its bill.

#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

namespace tovel {

class Database;

// The months a return covers, first and last included (a month, a quarter, a year).
struct ReturnPeriod {
    int first_year = 0, first_month = 0;
    int last_year = 0, last_month = 0;

    static ReturnPeriod month(int year, int month) { return {year, month, year, month}; }
    bool operator==(const ReturnPeriod&) const = default;
};

// A month as typed: "12-2026", "12/2026" or "2026-12"; nothing for anything else.
std::optional<ReturnPeriod> parse_return_month(QStringView typed);

class GstReturnError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct GstReturnSummary {
    QString folder;    // where the files went
    QStringList files; // their names, in the order written
    int bills = 0;     // live bills of the period, itemised from the ledger
    int cancelled = 0;
    int credit_notes = 0;  // made in the period
    int before_ledger = 0; // listed apart
};

// Writes the files of `period` into the folder "GSTR1_<MMYYYY>" (the last month) under
// `parent`, made when missing; a file of the same name is replaced. `store_state` is the
// two-digit state code of the store's GSTIN: the place of supply of a sale to a consumer.
// Throws GstReturnError for a store state that is no state code, CsvFileError when a file
// cannot be written, DbError when the store cannot be read.
GstReturnSummary write_gst_return(Database& db, const ReturnPeriod& period, const QString& store_state,
                                  const QString& parent);

} // namespace tovel
