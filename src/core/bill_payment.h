#pragma once

// The bill discount, the change, the split payment and the checks before a bill is printed.
// Amounts on screen are two-place rounded, in round-trip text; the net total itself is kept
// unrounded.

#include <QString>
#include <QStringList>
#include <optional>

namespace tovel {

namespace bill_messages {
inline const QString no_items = QStringLiteral("No items in the bill!");
inline const QString invalid_phone = QStringLiteral("Invalid phone number!");
inline const QString invalid_amount = QStringLiteral("Invalid amount!");
inline const QString invalid_discount_amount = QStringLiteral("Invalid discount amount!");
inline const QString invalid_discount_percentage = QStringLiteral("Invalid discount percentage!");
inline const QString product_not_found = QStringLiteral("Product not found!");
inline const QString select_printer = QStringLiteral("Please select a printer!");
inline const QString database_failed = QStringLiteral("Something went wrong while updating database!");
inline const QString bill_failed = QStringLiteral("Something went wrong while generating bill!");
inline const QString receipt_may_come_out = QStringLiteral(
    "Something went wrong while generating bill! The print server stopped answering, so the receipt may still "
    "come out; it is cancelled as soon as the server answers again, and printing again will not print it twice.");
inline const QString updating_database = QStringLiteral("Please wait: Updating database!!");
} // namespace bill_messages

// The outcome of applying the two discount entries to a total.
struct Discount {
    enum class Fault {
        None,
        Amount,     // the flat amount is not a number, below 0 or above the total
        Percentage, // the percentage is not a number, below 0 or above 100
        Negative,   // both together take the net total below 0
    };
    Fault fault = Fault::None;
    double net_total = 0.0; // meaningful only without a fault
};

// total - amount - total * percentage / 100, an empty entry counting as 0; a net total that
// rounds to 0.00 is 0. The amount is judged before the percentage: first whether each is a
// number, then their ranges.
Discount apply_discount(double total, const QString& amount_text, const QString& percentage_text);

// The change for a paid amount in cash.
struct Change {
    enum class Outcome {
        Untouched,  // nothing typed yet ("", "0", "0.0", "0.00"): leave everything
        NotANumber, // "Invalid amount!"; the paid amount becomes "0"
        TooLittle,  // "Invalid amount!"; paid "0", change "0.0"
        Given,
    };
    Outcome outcome = Outcome::Untouched;
    double change = 0.0; // paid minus net total, two-place rounded, when Given
};
Change calculate_change(const QString& paid_text, double net_total);

// The second split amount: the shown net total minus the first amount, two-place rounded.
// Nothing when the first is "" or "0" (the entry keeps what it held); an empty text when
// the first is not a number.
std::optional<QString> second_split_amount(const QString& first_text, double net_total);

// How the bill is paid: one mode, or a split over two modes with both amounts as typed.
struct Payment {
    bool split = false;
    QString mode = QStringLiteral("Cash"); // the single mode
    QString mode1 = QStringLiteral("Cash"), amount1;
    QString mode2 = QStringLiteral("UPI/wallet"), amount2;
};

// Whether a mode's name means cash, card or upi, by its lower-case text.
bool is_cash_mode(const QString& mode);
bool is_card_or_upi_mode(const QString& mode);
bool is_split_mode(const QString& mode);

// The stored payment_method: a single mode with the net total two-place rounded, or the
// split modes with their texts as they stand.
QString payment_method_text(const Payment& payment, double net_total);

// The receipt's payment entries "<mode>-<amount>": a single mode with the unrounded net total
// in round-trip text, or both split entries with their texts as they stand.
QStringList receipt_payment_details(const Payment& payment, double net_total);

// What stops Print before anything is saved, checked in this order. A split whose first
// amount is empty, not a number, negative or above the net total, or whose second amount is
// empty or negative, would be stored but could never make a receipt.
enum class PrintRefusal { NoItems, InvalidPhone, InvalidAmount };
std::optional<PrintRefusal> print_refusal(bool has_rows, double total, const QString& phone, const Payment& payment,
                                          double net_total);
const QString& refusal_message(PrintRefusal refusal);

// An amount as the screen shows it: two-place rounded, round-trip text (850.0, 3507.75).
QString amount_text(double value);

} // namespace tovel
