#include "core/bill_payment.h"

#include "core/bill_codecs.h"
#include "core/numbers.h"
#include "core/text_rules.h"

#include <cmath>

namespace tovel {

namespace {

// A typed amount: "nan" and "inf" read as numbers but would reach the store as NULL.
std::optional<double> typed_number(const QString& text)
{
    const auto value = parse_real(text);
    if (value && std::isfinite(*value))
        return value;
    return std::nullopt;
}

std::optional<double> entry_value(const QString& text)
{
    return text.isEmpty() ? std::optional<double>(0.0) : typed_number(text);
}

} // namespace

QString amount_text(double value)
{
    return round_trip_text(round2(value));
}

Discount apply_discount(double total, const QString& amount_text, const QString& percentage_text)
{
    const auto amount = entry_value(amount_text);
    if (!amount)
        return {Discount::Fault::Amount};
    const auto percentage = entry_value(percentage_text);
    if (!percentage)
        return {Discount::Fault::Percentage};
    if (*amount < 0 || *amount > total)
        return {Discount::Fault::Amount};
    if (*percentage < 0 || *percentage > 100)
        return {Discount::Fault::Percentage};
    const double net_total = total - *amount - total * (*percentage / 100);
    if (net_total < 0)
        return {Discount::Fault::Negative};
    // A residue of the subtraction (1797.3000000000002 - 1797.3 = 2.27e-13) is a free bill.
    if (round2(net_total) == 0)
        return {Discount::Fault::None, 0.0};
    return {Discount::Fault::None, net_total};
}

Change calculate_change(const QString& paid_text, double net_total)
{
    if (paid_text.isEmpty() || paid_text == u"0" || paid_text == u"0.0" || paid_text == u"0.00")
        return {Change::Outcome::Untouched};
    const auto paid = typed_number(paid_text);
    if (!paid)
        return {Change::Outcome::NotANumber};
    if (*paid < net_total)
        return {Change::Outcome::TooLittle};
    return {Change::Outcome::Given, round2(*paid - net_total)};
}

std::optional<QString> second_split_amount(const QString& first_text, double net_total)
{
    if (first_text.isEmpty() || first_text == u"0")
        return std::nullopt;
    const auto first = typed_number(first_text);
    if (!first)
        return QString();
    // The shown net total, as the biller reads it.
    const double shown = round2(net_total);
    return amount_text(shown - *first);
}

bool is_cash_mode(const QString& mode)
{
    return mode.toLower() == u"cash";
}

bool is_card_or_upi_mode(const QString& mode)
{
    const QString lower = mode.toLower();
    return lower.contains(u"upi") || lower.contains(u"card");
}

bool is_split_mode(const QString& mode)
{
    return mode.toLower().contains(u"split");
}

QString payment_method_text(const Payment& payment, double net_total)
{
    if (payment.split)
        return write_split_payment(payment.mode1, payment.amount1, payment.mode2, payment.amount2);
    return write_single_payment(payment.mode, net_total);
}

QStringList receipt_payment_details(const Payment& payment, double net_total)
{
    if (payment.split)
        return {payment.mode1 + u'-' + payment.amount1, payment.mode2 + u'-' + payment.amount2};
    return {payment.mode + u'-' + round_trip_text(net_total)};
}

std::optional<PrintRefusal> print_refusal(bool has_rows, double total, const QString& phone, const Payment& payment,
                                          double net_total)
{
    // Deleting rows can leave a residue such as 5.551115123125783e-17 in the total.
    if (!has_rows || total == 0.0)
        return PrintRefusal::NoItems;
    if (!valid_phone(phone))
        return PrintRefusal::InvalidPhone;
    if (payment.split) {
        const auto first = typed_number(payment.amount1);
        const auto second = typed_number(payment.amount2);
        if (!first || *first < 0 || *first > round2(net_total) || !second || *second < 0)
            return PrintRefusal::InvalidAmount;
    }
    return std::nullopt;
}

const QString& refusal_message(PrintRefusal refusal)
{
    switch (refusal) {
    case PrintRefusal::NoItems:
        return bill_messages::no_items;
    case PrintRefusal::InvalidPhone:
        return bill_messages::invalid_phone;
    case PrintRefusal::InvalidAmount:
        break;
    }
    return bill_messages::invalid_amount;
}

} // namespace tovel
