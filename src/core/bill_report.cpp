#include "core/bill_report.h"

#include "core/bill_codecs.h"
#include "core/csv_file.h"
#include "core/database.h"
#include "core/inventory_store.h"
#include "core/numbers.h"

#include <QDir>
#include <QStringTokenizer>
#include <array>
#include <limits>

namespace tovel {

namespace {

std::optional<BillItem> item_of(QStringView piece)
{
    try {
        return read_bill_item(piece);
    } catch (const BillDetailsError&) {
        return std::nullopt;
    }
}

// The line of one item: its unit price less its share of the bill discount, in proportion to
// that price, and the line split into taxable value and GST, each rounded as it is made.
// Nothing when the numbers cannot make one: a price or rate that is no number, a total of
// zero, a rate of -100.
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
    // The pieces of bill_detail_pieces, read in place.
    const QString details = bill.bill_details.toString();
    for (QStringView piece : QStringTokenizer(details, u',')) {
        const auto item = item_of(piece);
        const auto price = item ? find_price(item->product_id) : std::nullopt;
        auto line = price ? sale_line(*item, *total, discount, *price) : std::nullopt;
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

// The columns of `SELECT * FROM bill`, by name. A server's bill table carries the row id
// SQLite keeps hidden as a column of its own: it is no value of the bill and is left out.
class BillColumns {
public:
    explicit BillColumns(const Statement& st)
    {
        for (int i = 0; i < st.column_count(); ++i) {
            const QString name = st.column_name(i);
            if (name == QLatin1StringView("rowid"))
                continue;
            names_ << name;
            positions_.push_back(i);
        }
    }
    int operator[](const char* name) const
    {
        const auto at = names_.indexOf(QLatin1StringView(name));
        if (at < 0)
            throw DbError(std::string("the bill table has no column ") + name);
        return positions_[static_cast<std::size_t>(at)];
    }
    const QStringList& names() const { return names_; }
    // Where the statement has each of names().
    const std::vector<int>& positions() const { return positions_; }

private:
    QStringList names_;
    std::vector<int> positions_;
};

// A stored value as a report field: text as the store's own bytes, numbers into `buffer`
// (reals always with a point and never with an exponent), NULL empty; anything else through
// `storage`.
QAnyStringView field_of(const QVariant& value, NumberBuffer& buffer, QString& storage)
{
    switch (value.typeId()) {
    case QMetaType::Double:
        return fixed_chars(value.value<double>(), buffer);
    case QMetaType::LongLong:
        return int_chars(value.value<qlonglong>(), buffer);
    default:
        storage = value_text(value);
        return storage;
    }
}

QAnyStringView field_of(const Statement& st, int column, NumberBuffer& buffer, QString& storage)
{
    if (const auto text = st.text_view(column))
        return QUtf8StringView(text->data(), text->size());
    return field_of(st.value(column), buffer, storage);
}

// The values of a report row and the buffers its fields point into.
template <size_t N>
struct RowFields {
    std::array<QAnyStringView, N> fields;
    std::array<NumberBuffer, N> buffers;
    std::array<QString, N> storage;
};

using StoredBill = std::vector<QVariant>;

// Both reports in one pass over the bills: a bill's report row and its sales lines are
// written from the same row. Returns the bills that could not be itemised, in the order they
// failed, or nothing when `progress` asked to stop.
std::optional<std::vector<StoredBill>> write_bill_and_sales_reports(Database& db, CsvFile& bills, CsvFile& sales,
                                                                    QStringList& columns,
                                                                    const ExportProgress& progress)
{
    std::int64_t count = 0;
    if (progress) {
        Statement counted = db.prepare("SELECT count(*) FROM bill");
        counted.step();
        count = counted.integer(0);
        if (!progress(0, count))
            return std::nullopt;
    }
    // Store order is the order the bills were stored in (SQLite's own order of a full read).
    // Read a page at a time: a server hands over all of a statement's rows at once, and a
    // store's bills would not fit in a till's memory. The row id comes first, to go on from.
    Statement st = db.prepare("SELECT rowid, * FROM bill WHERE rowid > ?1 ORDER BY rowid LIMIT ?2");
    constexpr std::int64_t page = 4096;
    std::int64_t after = std::numeric_limits<std::int64_t>::min();
    const auto next_page = [&] {
        st.reset();
        st.bind(1, after).bind(2, page);
        return st.step();
    };
    // A server names the columns once the statement has run.
    bool more = next_page();
    const BillColumns c(st);
    columns = c.names();
    const std::array<int, 9> shown{c["bill_no"], c["date"],      c["e_id"],           c["c_num"],         c["c_name"],
                                   c["total"],   c["net_total"], c["payment_method"], c["payment_status"]};
    const int bill_no = c["bill_no"], date = c["date"], total = c["total"], net_total = c["net_total"];
    const int bill_details = c["bill_details"], payment_method = c["payment_method"];
    ProductPriceLookup lookup(db);
    const PriceLookup find_price = [&lookup](const QString& id) { return lookup.find(id); };

    bills.row(std::array<QString, 9>{"Bill No.", "Date", "Employee ID", "Customer Number", "Customer Name", "Total",
                                     "Net Total", "Payment Method", "Payment Status"});
    sales.row(std::array<QString, 11>{"ID", "Bill No", "Date", "Product ID", "Quantity", "Discounted Price",
                                      "Double Discounted Price", "GST", "Taxable Amount", "GST Amount",
                                      "payment_method"});
    std::vector<StoredBill> failed;
    RowFields<9> bill_row;
    RowFields<11> row;
    std::int64_t position = 0;
    // After the last row of a full page, the next page.
    for (std::int64_t in_page = 0; more; more = st.step() || (in_page == page && next_page())) {
        if (in_page == page)
            in_page = 0;
        after = st.integer(0);
        ++in_page;
        for (size_t i = 0; i < shown.size(); ++i)
            bill_row.fields[i] = field_of(st, shown[i], bill_row.buffers[i], bill_row.storage[i]);
        bills.row(bill_row.fields);

        ++position; // a failed bill keeps its position, so the IDs may skip numbers
        const ItemisedBill items = itemise_bill(
            {st.value(total), st.value(net_total), st.value(bill_details), st.value(payment_method)}, find_price);
        row.fields[0] = int_chars(position, row.buffers[0]);
        row.fields[1] = field_of(st, bill_no, row.buffers[1], row.storage[1]);
        row.fields[2] = field_of(st, date, row.buffers[2], row.storage[2]);
        row.fields[10] = items.payment_modes;
        for (const SaleLine& line : items.lines) {
            row.fields[3] = line.product_id;
            row.fields[4] = int_chars(line.quantity, row.buffers[4]);
            row.fields[5] = fixed_chars(line.discounted_price, row.buffers[5]);
            row.fields[6] = fixed_chars(line.double_discounted_price, row.buffers[6]);
            row.fields[7] = field_of(line.gst, row.buffers[7], row.storage[7]);
            row.fields[8] = fixed_chars(line.taxable_amount, row.buffers[8]);
            row.fields[9] = fixed_chars(line.gst_amount, row.buffers[9]);
            sales.row(row.fields);
        }
        if (!items.complete) {
            StoredBill& bill = failed.emplace_back();
            for (const int i : c.positions())
                bill.push_back(st.value(i));
        }
        // Often enough for a bar that moves smoothly, seldom enough to cost nothing.
        if (progress && position % 1024 == 0 && !progress(std::min(position, count), count))
            return std::nullopt;
    }
    if (progress && !progress(count, count))
        return std::nullopt;
    return failed;
}

void write_failed_bills(const QStringList& columns, const std::vector<StoredBill>& failed, CsvFile& report)
{
    report.row(std::span<const QString>(columns.constData(), static_cast<size_t>(columns.size())));
    const auto count = static_cast<size_t>(columns.size());
    std::vector<QAnyStringView> fields(count);
    std::vector<NumberBuffer> buffers(count);
    std::vector<QString> storage(count);
    for (const StoredBill& bill : failed) {
        for (size_t i = 0; i < count; ++i)
            fields[i] = field_of(bill[i], buffers[i], storage[i]);
        report.row(fields);
    }
}

} // namespace

std::optional<ReportFiles> write_reports(Database& db, const QString& folder, const QDateTime& started,
                                         const ExportProgress& progress)
{
    const QString stamp = report_time_stamp(started);
    ReportFiles files{file_in(folder, QStringLiteral("bill_report_"), stamp),
                      file_in(folder, QStringLiteral("sales_report_"), stamp),
                      {}};
    // Every file is written beside its name and put in place only once all are complete, so
    // that a stop or a failure part way leaves no report under a final name.
    CsvFile bills(files.bill_report);
    CsvFile sales(files.sales_report);
    QStringList columns;
    std::optional<std::vector<StoredBill>> failed;
    {
        // One read transaction: both reports see the same bills and inventory, and the store
        // is locked once instead of once per item looked up.
        Transaction reading(db, Transaction::Mode::Snapshot);
        failed = write_bill_and_sales_reports(db, bills, sales, columns, progress);
        reading.commit();
    }
    if (!failed)
        return std::nullopt;
    std::optional<CsvFile> failed_file;
    if (!failed->empty()) {
        files.failed_bills = file_in(folder, QStringLiteral("failed_bills_"), stamp);
        write_failed_bills(columns, *failed, failed_file.emplace(files.failed_bills));
    }
    bills.commit();
    sales.commit();
    if (failed_file)
        failed_file->commit();
    return files;
}

} // namespace tovel
