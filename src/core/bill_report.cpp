#include "core/bill_report.h"

#include "core/bill_codecs.h"
#include "core/bill_store.h"
#include "core/csv_file.h"
#include "core/database.h"
#include "core/inventory_store.h"
#include "core/numbers.h"

#include <QDir>
#include <array>

namespace tovel {

namespace {

std::optional<BillItem> item_of(const QString& piece)
{
    try {
        return read_bill_item(piece);
    } catch (const BillDetailsError&) {
        return std::nullopt;
    }
}

std::optional<SaleLine> sale_line(const BillItem& item, double total, double discount, const ProductPrice& price)
{
    const auto discounted_price = variant_real(price.discounted_price);
    const auto gst = variant_real(price.gst);
    if (!discounted_price || !gst || total == 0.0)
        return std::nullopt;
    const double tax_factor = 1 + *gst / 100;
    if (tax_factor == 0.0)
        return std::nullopt;
    SaleLine line{item.product_id, item.quantity, *discounted_price, 0, price.gst, 0, 0};
    const double weighted_disc_per_item = round2(discount * (*discounted_price / total));
    line.double_discounted_price = round2(*discounted_price - weighted_disc_per_item);
    const double line_amount = line.double_discounted_price * static_cast<double>(item.quantity);
    line.taxable_amount = round2(line_amount / tax_factor);
    line.gst_amount = round2(line_amount - line.taxable_amount);
    return line;
}

QString file_in(const QString& folder, const QString& prefix, const QString& stamp)
{
    return QDir(folder).filePath(prefix + stamp + QStringLiteral(".csv"));
}

} // namespace

ItemisedBill itemise_bill(const BillFigures& bill, const PriceLookup& find_price)
{
    ItemisedBill result;
    const auto total = variant_real(bill.total);
    const auto net_total = variant_real(bill.net_total);
    if (!total || !net_total || bill.payment_method.typeId() != QMetaType::QString
        || bill.bill_details.typeId() != QMetaType::QString) {
        result.complete = false;
        return result;
    }
    result.payment_modes = payment_modes(bill.payment_method.toString());
    const double discount = *total - *net_total;
    const QStringList pieces = bill_detail_pieces(bill.bill_details.toString());
    result.lines.reserve(static_cast<size_t>(pieces.size()));
    for (const QString& piece : pieces) {
        const auto item = item_of(piece);
        const auto price = item ? find_price(item->product_id) : std::nullopt;
        const auto line = price ? sale_line(*item, *total, discount, *price) : std::nullopt;
        if (!line) {
            result.complete = false;
            return result;
        }
        result.lines.push_back(std::move(*line));
    }
    return result;
}

QString report_time_stamp(const QDateTime& at)
{
    return at.toString(QStringLiteral("dd-MM-yyyy_HH-mm-ss"));
}

namespace {

void write_bill_report(const BillRecords& bills, const QString& path)
{
    const std::array<int, 9> shown{bills.column("bill_no"), bills.column("date"), bills.column("e_id"),
                                   bills.column("c_num"), bills.column("c_name"), bills.column("total"),
                                   bills.column("net_total"), bills.column("payment_method"),
                                   bills.column("payment_status")};
    CsvFile report(path);
    const std::array<QString, 9> heading{"Bill No.", "Date", "Employee ID", "Customer Number", "Customer Name",
                                         "Total", "Net Total", "Payment Method", "Payment Status"};
    report.row(heading);
    std::array<QString, 9> fields;
    for (const auto& bill : bills.rows) {
        for (size_t i = 0; i < shown.size(); ++i)
            fields[i] = value_text(bill[shown[i]]);
        report.row(fields);
    }
    report.commit();
}

// Returns the bills that could not be itemised, in the order they failed.
std::vector<const std::vector<QVariant>*> write_sales_report(Database& db, const BillRecords& bills,
                                                             const QString& path)
{
    const int bill_no = bills.column("bill_no"), date = bills.column("date");
    const int total = bills.column("total"), net_total = bills.column("net_total");
    const int bill_details = bills.column("bill_details"), payment_method = bills.column("payment_method");
    ProductPriceLookup lookup(db);
    const PriceLookup find_price = [&lookup](const QString& id) { return lookup.find(id); };

    CsvFile report(path);
    const std::array<QString, 11> heading{"ID", "Bill No", "Date", "Product ID", "Quantity", "Discounted Price",
                                          "Double Discounted Price", "GST", "Taxable Amount", "GST Amount",
                                          "payment_method"};
    report.row(heading);
    std::vector<const std::vector<QVariant>*> failed;
    std::array<QString, 11> fields;
    std::int64_t position = 0;
    for (const auto& bill : bills.rows) {
        ++position; // a failed bill keeps its position, so the IDs may skip numbers
        const ItemisedBill items =
            itemise_bill({bill[total], bill[net_total], bill[bill_details], bill[payment_method]}, find_price);
        const QString id = int_text(position), number = value_text(bill[bill_no]), when = value_text(bill[date]);
        for (const SaleLine& line : items.lines) {
            fields = {id, number, when, line.product_id, int_text(line.quantity),
                      round_trip_text(line.discounted_price), round_trip_text(line.double_discounted_price),
                      value_text(line.gst), round_trip_text(line.taxable_amount), round_trip_text(line.gst_amount),
                      items.payment_modes};
            report.row(fields);
        }
        if (!items.complete)
            failed.push_back(&bill);
    }
    report.commit();
    return failed;
}

void write_failed_bills(const BillRecords& bills, const std::vector<const std::vector<QVariant>*>& failed,
                        const QString& path)
{
    CsvFile report(path);
    report.row(std::span<const QString>(bills.columns.constData(), bills.columns.size()));
    std::vector<QString> fields(bills.columns.size());
    for (const auto* bill : failed) {
        for (size_t i = 0; i < fields.size(); ++i)
            fields[i] = value_text((*bill)[i]);
        report.row(fields);
    }
    report.commit();
}

} // namespace

ReportFiles write_reports(Database& db, const BillRecords& bills, const QString& folder, const QDateTime& started)
{
    const QString stamp = report_time_stamp(started);
    ReportFiles files{file_in(folder, QStringLiteral("bill_report_"), stamp),
                      file_in(folder, QStringLiteral("sales_report_"), stamp), {}};
    write_bill_report(bills, files.bill_report);
    // One read transaction for all the look-ups: a consistent inventory, and the store is
    // locked once instead of once per item.
    Transaction reading(db);
    const auto failed = write_sales_report(db, bills, files.sales_report);
    reading.commit();
    if (!failed.empty()) {
        files.failed_bills = file_in(folder, QStringLiteral("failed_bills_"), stamp);
        write_failed_bills(bills, failed, files.failed_bills);
    }
    return files;
}

} // namespace tovel
