#include "support/fixture.h"

#include "support/garments.h"
#include "support/working_folder.h"

#include "core/bill_codecs.h"
#include "core/bill_store.h"
#include "core/customer_store.h"
#include "core/database.h"
#include "core/document_numbers.h"
#include "core/employee_store.h"
#include "core/inventory_store.h"
#include "core/ledger_store.h"
#include "core/numbers.h"
#include "core/open_bill.h"
#include "core/passwords.h"
#include "core/schema.h"
#include "core/text_rules.h"

#include <QDateTime>
#include <QSet>
#include <array>
#include <iterator>
#include <random>
#include <vector>

namespace tovel {

namespace {

using Random = std::mt19937_64;

std::int64_t pick(Random& rng, std::int64_t low, std::int64_t high)
{
    return std::uniform_int_distribution<std::int64_t>(low, high)(rng);
}

template <typename List>
const auto& pick_of(Random& rng, const List& list)
{
    const auto count = static_cast<std::int64_t>(std::size(list));
    return *(std::begin(list) + pick(rng, 0, count - 1));
}

QString random_phone(Random& rng)
{
    return QString::number(pick(rng, 6, 9)) + QString::number(pick(rng, 0, 999999999)).rightJustified(9, u'0');
}

// Product texts are normalised once per word, not once per row: a million rows stay quick.
struct Vocabulary {
    struct Kind {
        const GarmentKind* kind;
        QString name, gender;
        QStringList sizes, brands;
    };
    std::vector<Kind> kinds;
    QStringList colours;
    std::vector<std::array<QString, 3>> suppliers; // name, phone, mail

    Vocabulary()
    {
        for (const GarmentKind& k : garment_kinds()) {
            Kind kind{&k, format_name(k.name), format_name(k.gender), {}, {}};
            for (const QString& s : k.sizes)
                kind.sizes << format_name(s);
            for (const QString& b : k.brands)
                kind.brands << format_name(b);
            kinds.push_back(kind);
        }
        for (const QString& c : garment_colours())
            colours << format_name(c);
        for (const Supplier& s : tovel::suppliers())
            this->suppliers.push_back({format_name(s.name), QString::fromLatin1(s.phone), QString::fromLatin1(s.mail)});
    }
};

// Returns each product's selling price, for the bills.
std::vector<double> add_products(Database& db, Random& rng, std::int64_t count)
{
    const Vocabulary words;
    std::vector<double> prices;
    prices.reserve(static_cast<size_t>(count));
    RowWriter writer = product_writer(db);
    for (std::int64_t id = 1; id <= count; ++id) {
        const auto& kind = pick_of(rng, words.kinds);
        const double mrp = shop_price(static_cast<double>(
            pick(rng, static_cast<std::int64_t>(kind.kind->mrp_low), static_cast<std::int64_t>(kind.kind->mrp_high))));
        const double price = pick(rng, 0, 2) == 0 ? mrp : shop_price(mrp * (1.0 - pick(rng, 1, 30) / 100.0));
        const auto& supplier = pick_of(rng, words.suppliers);
        const bool costed = pick(rng, 0, 9) != 0;
        writer.insert({qint64(id), kind.name, kind.kind->hsn, pick_of(rng, kind.brands), pick_of(rng, kind.sizes),
                       pick_of(rng, words.colours), qint64(pick(rng, -2, 60)), mrp, price, garment_gst(price),
                       kind.gender, costed ? QVariant(round2(price * 0.55)) : QVariant(QString()), supplier[1],
                       supplier[0], supplier[2]});
        prices.push_back(price);
    }
    return prices;
}

void add_cashiers(Database& db, int count)
{
    static const char* names[] = {"Ravi Kumar",        "Priya Sharma",   "Mohammed Irfan",
                                  "Lakshmi Narayanan", "Gurpreet Singh", "Ananya Das"};
    for (int n = 1; n <= count; ++n)
        insert_employee(db, {qint64(n + 1), "cashier" + QString::number(n),
                             QString::fromLatin1(names[static_cast<size_t>(n - 1) % std::size(names)]),
                             "cashier" + QString::number(n) + "@example.in",
                             QStringLiteral("98") + QString::number(10000000 + n),
                             QStringLiteral("%1 MG Road\nBengaluru 5600%2").arg(n).arg(10 + n),
                             hash_password(fixture_cashier_password(n)), QStringLiteral("Employee")});
}

struct FixtureCustomer {
    QString phone, name, mail;
};

std::vector<FixtureCustomer> add_customers(Database& db, Random& rng, std::int64_t count)
{
    static const char* first[] = {"Aarav",   "Diya",  "Vikram", "Meera",  "Arjun",    "Kavya", "Rohan",  "Sneha",
                                  "Karthik", "Pooja", "Imran",  "Fatima", "Harpreet", "Neha",  "Suresh", "Anjali"};
    static const char* last[] = {"Iyer", "Reddy", "Patel", "Nair", "Gupta", "Khan", "Menon", "Joshi", "Rao", "Bose"};
    std::vector<FixtureCustomer> customers;
    QSet<QString> phones;
    while (static_cast<std::int64_t>(customers.size()) < count) {
        const QString phone = random_phone(rng);
        if (phones.contains(phone))
            continue;
        phones.insert(phone);
        // Some customers give no name or mail at the till.
        const int kind = static_cast<int>(pick(rng, 0, 9));
        const QString given = QString::fromLatin1(pick_of(rng, first));
        const QString family = QString::fromLatin1(pick_of(rng, last));
        FixtureCustomer c{phone, kind == 0 ? QString() : given + ' ' + family,
                          kind < 4 ? QString() : (given + '.' + family).toLower() + "@example.in"};
        save_customer(db, c.phone, c.name, c.mail);
        customers.push_back(std::move(c));
    }
    return customers;
}

QString payment_text(Random& rng, double net_total)
{
    static const char* single[] = {"Cash", "Card", "UPI/wallet"};
    static const char* second[] = {"Card", "UPI/wallet"};
    if (pick(rng, 0, 3) != 0 || net_total < 200)
        return write_single_payment(QString::fromLatin1(pick_of(rng, single)), net_total);
    // A split as the till stores it: the first amount as typed, the second as computed.
    const std::int64_t first = pick(rng, 1, static_cast<std::int64_t>(net_total) / 100) * 100;
    return write_split_payment("Cash", QString::number(first), QString::fromLatin1(pick_of(rng, second)),
                               round_trip_text(round2(round2(net_total) - static_cast<double>(first))));
}

void add_bills(Database& db, Random& rng, std::int64_t count, int items_per_bill, const std::vector<double>& prices,
               const std::vector<FixtureCustomer>& customers, int cashiers)
{
    QDateTime when(QDate(2025, 1, 1), QTime(10, 0));
    // One prepared look-up for every item: the ledger lines carry each product's description and rate.
    Statement product = db.prepare("SELECT * FROM inventory WHERE product_id = ?");
    const auto product_row = [&product](std::int64_t id) {
        product.bind(1, id);
        product.step();
        ProductRow row;
        for (int c = 0; c < product.column_count(); ++c)
            row.push_back(product.value(c));
        product.reset();
        return row;
    };
    for (std::int64_t n = 1; n <= count; ++n) {
        std::vector<BillItem> items;
        std::vector<LedgerLine> lines;
        std::vector<TaxableLine> taxable;
        double total = 0;
        const std::int64_t rows = items_per_bill > 0 ? items_per_bill : pick(rng, 1, 4);
        for (std::int64_t i = 0; i < rows; ++i) {
            const std::int64_t id = pick(rng, 1, static_cast<std::int64_t>(prices.size()));
            const std::int64_t qty = pick(rng, 1, 10) <= 7 ? 1 : pick(rng, 2, 3);
            items.push_back({QString::number(id), qty});
            const double price = prices[static_cast<size_t>(id - 1)];
            total += price * static_cast<double>(qty);
            // Each bill's ledger lines, as the till would have written them.
            const BillLine line = product_details(product_row(id));
            const GstRate rate = gst_rate(*variant_real(line.gst));
            lines.push_back({QString(),
                             static_cast<int>(i + 1),
                             QString::number(id),
                             printed_description(line.description),
                             value_text(line.hsn),
                             qty,
                             to_paise(price),
                             rate,
                             {}});
            taxable.push_back({to_paise(price * static_cast<double>(qty)), rate});
        }
        const double percent = pick(rng, 0, 4) == 0 ? static_cast<double>(pick(rng, 1, 3) * 5) : 0.0;
        const double net = total - total * percent / 100.0;
        const FixtureCustomer& c = pick_of(rng, customers);
        when = when.addSecs(pick(rng, 60, 3 * 3600));
        const QString bill_no = document_number(DocumentSeries::Bill, n);
        insert_bill(db, {bill_no, when.toString(QStringLiteral("dd-MM-yyyy HH:mm:ss")),
                         QString::number(pick(rng, 2, cashiers + 1)), c.phone, c.name, c.mail,
                         write_bill_details(items), round_trip_text(total), round_trip_text(round2(net)),
                         payment_text(rng, net), QStringLiteral("Success")});
        const BillTax tax = bill_tax(taxable, to_paise(round2(net)));
        for (std::size_t i = 0; i < lines.size(); ++i)
            lines[i].tax = tax.lines[i];
        write_ledger_lines(db, bill_no, lines);
    }
}

} // namespace

QString fixture_cashier_password(int n)
{
    return "fixture-cashier" + QString::number(n);
}

QString make_fixture(const QString& dir, const FixtureSize& size)
{
    WorkingFolderOptions options;
    options.admin_password = QString::fromLatin1(fixture_admin_password);
    Database db(make_working_folder(dir, options));
    Random rng(size.seed);
    // A fixture is thrown away if the machine stops half way: no need to wait for the disk.
    db.exec("PRAGMA synchronous = OFF; PRAGMA cache_size = -262144");
    load_in_bulk(db, [&] {
        const std::vector<double> prices = add_products(db, rng, size.products);
        add_cashiers(db, size.employees);
        if (size.bills > 0 && size.products > 0) {
            const auto customers = add_customers(db, rng, std::max<std::int64_t>(1, size.bills / 3));
            add_bills(db, rng, size.bills, size.items_per_bill, prices, customers, std::max(1, size.employees));
        }
    });
    return db.path();
}

} // namespace tovel
