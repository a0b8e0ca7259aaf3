#pragma once

// The bill and sales reports: one row per stored bill; one row per sold item, with the bill
// discount spread over the items in proportion to their unit prices and each line split into
// its taxable value and its GST; and the bills that cannot be itemised, in a file of their own.

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tovel {

class Database;
struct ProductPrice;

// The stored values of one bill that its sales lines are made from.
struct BillFigures {
    QVariant total, net_total, bill_details, payment_method;
};

struct SaleLine {
    QString product_id;
    std::int64_t quantity = 0;
    double discounted_price = 0;        // the product's current price, not rounded
    double double_discounted_price = 0; // after the item's share of the bill discount
    QVariant gst;                       // the product's current rate, as stored
    double taxable_amount = 0;
    double gst_amount = 0;
};

// The lines of one bill in the order of its item list. `complete` is false when the bill could
// not be itemised to the end; the lines made before the failure are kept.
struct ItemisedBill {
    std::vector<SaleLine> lines;
    QString payment_modes; // "Cash", "Cash-UPI/wallet"
    bool complete = true;
};

using PriceLookup = std::function<std::optional<ProductPrice>(const QString& product_id)>;

ItemisedBill itemise_bill(const BillFigures& bill, const PriceLookup& find_price);

// "%d-%m-%Y_%H-%M-%S" of the export's start, shared by its files: 05-03-2024_14-07-09.
QString report_time_stamp(const QDateTime& at);

struct ReportFiles {
    QString bill_report, sales_report;
    QString failed_bills; // empty when every bill was itemised
};

// Told how many bills are done of all, now and then while the export runs; answering false
// stops it.
using ExportProgress = std::function<bool(std::int64_t bills_done, std::int64_t bills)>;

// Writes the reports of every stored bill, in store order, into `folder`, replacing files of the
// same names. Prices come from the inventory as it is now. The files take their names only
// once all of them are complete: stopped by `progress` (nothing is returned), or failing
// part way with CsvFileError (a file cannot be written) or DbError (the store cannot be
// read), the export leaves no report file behind. A file that cannot take its name at the
// very end fails with CsvFileError after the files before it took theirs.
std::optional<ReportFiles> write_reports(Database& db, const QString& folder, const QDateTime& started,
                                         const ExportProgress& progress = {});

} // namespace tovel
