#include "core/bill_payment.h"

#include <gtest/gtest.h>

namespace tovel {
namespace {

using Fault = Discount::Fault;

TEST(Discount, AmountAndPercentageTogether)
{
    struct Case {
        double total;
        const char *amount, *percentage;
        Fault fault;
        double net_total;
    };
    const Case cases[] = {
        {1000.0, "50", "10", Fault::None, 850.0},
        {1000.0, "", "", Fault::None, 1000.0},
        {1000.0, "", "100", Fault::None, 0.0},
        {1000.0, "1000", "", Fault::None, 0.0},
        {599.1 * 3, "1797.3", "", Fault::None, 0.0}, // 2.27e-13 left by the subtraction: free
        {1000.0, "999.996", "", Fault::None, 0.0},   // rounds to 0.00
        {1000.0, "999.99", "", Fault::None, 1000.0 - 999.99},
        {1000.0, "", "100.5", Fault::Percentage, 0},
        {1000.0, "", "-1", Fault::Percentage, 0},
        {1000.0, "1000.01", "", Fault::Amount, 0},
        {1000.0, "-5", "", Fault::Amount, 0},
        {1000.0, "600", "50", Fault::Negative, 0},
        {1000.0, "abc", "xyz", Fault::Amount, 0}, // the amount is judged first
        {1000.0, "5", "xyz", Fault::Percentage, 0},
        {1000.0, "2000", "xyz", Fault::Percentage, 0}, // "a number?" comes before the ranges
        {1000.0, "nan", "", Fault::Amount, 0},
        {1000.0, "", "inf", Fault::Percentage, 0},
        {3897.5, "", "10", Fault::None, 3507.75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.amount) + " / " + c.percentage);
        const Discount d = apply_discount(c.total, QString::fromUtf8(c.amount), QString::fromUtf8(c.percentage));
        EXPECT_EQ(d.fault, c.fault);
        if (c.fault == Fault::None) {
            EXPECT_EQ(d.net_total, c.net_total);
        }
    }
}

TEST(Change, PaidAmountInCash)
{
    using O = Change::Outcome;
    struct Case {
        const char* paid;
        double net_total;
        O outcome;
        double change;
    };
    const Case cases[] = {
        {"1000", 850.0, O::Given, 150.0},       {"850", 850.0, O::Given, 0.0},   {"800", 850.0, O::TooLittle, 0},
        {"849.999", 849.9991, O::TooLittle, 0}, // judged against the unrounded net total
        {"", 850.0, O::Untouched, 0},           {"0", 850.0, O::Untouched, 0},   {"0.0", 850.0, O::Untouched, 0},
        {"0.00", 850.0, O::Untouched, 0},       {"000", 850.0, O::TooLittle, 0}, {"ten", 850.0, O::NotANumber, 0},
        {"1000", 849.995, O::Given, 150.0}, // 150.005 rounds to even on its binary value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paid);
        const Change ch = calculate_change(QString::fromUtf8(c.paid), c.net_total);
        EXPECT_EQ(ch.outcome, c.outcome);
        if (c.outcome == O::Given) {
            EXPECT_EQ(amount_text(ch.change), amount_text(c.change));
        }
    }
}

TEST(Split, SecondAmountFromTheShownNetTotal)
{
    struct Case {
        const char* first;
        double net_total;
        std::optional<QString> second;
    };
    const Case cases[] = {
        {"500", 850.0, QStringLiteral("350.0")},
        {"900", 850.0, QStringLiteral("-50.0")},
        {"500", 1348.2, QStringLiteral("848.2")},
        {"0.1", 0.3, QStringLiteral("0.2")},
        {"", 850.0, std::nullopt},
        {"0", 850.0, std::nullopt},
        {"five", 850.0, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(second_split_amount(QString::fromUtf8(c.first), c.net_total), c.second);
    }
}

TEST(PaymentTexts, StoredAndPrinted)
{
    Payment cash;
    EXPECT_EQ(payment_method_text(cash, 850.0), QStringLiteral("Cash: 850.0"));
    EXPECT_EQ(payment_method_text(cash, 1797.3000000000002), QStringLiteral("Cash: 1797.3"));
    EXPECT_EQ(receipt_payment_details(cash, 1797.3000000000002),
              QStringList{QStringLiteral("Cash-1797.3000000000002")});

    Payment split{true,
                  QStringLiteral("Split"),
                  QStringLiteral("Cash"),
                  QStringLiteral("500"),
                  QStringLiteral("UPI/wallet"),
                  QStringLiteral("848.2")};
    EXPECT_EQ(payment_method_text(split, 1348.2), QStringLiteral("Cash: 500\nUPI/wallet: 848.2"));
    EXPECT_EQ(receipt_payment_details(split, 1348.2),
              (QStringList{QStringLiteral("Cash-500"), QStringLiteral("UPI/wallet-848.2")}));
}

TEST(PaymentModes, ByLowerCaseText)
{
    EXPECT_TRUE(is_cash_mode(QStringLiteral("Cash")));
    EXPECT_FALSE(is_cash_mode(QStringLiteral("Cash2")));
    EXPECT_TRUE(is_card_or_upi_mode(QStringLiteral("Card")));
    EXPECT_TRUE(is_card_or_upi_mode(QStringLiteral("UPI/wallet")));
    EXPECT_FALSE(is_card_or_upi_mode(QStringLiteral("Cash")));
    EXPECT_TRUE(is_split_mode(QStringLiteral("Split")));
}

TEST(PrintRefusal, InTheOrderOfTheChecks)
{
    const QString phone = QStringLiteral("9876543210");
    const auto split = [](const char* a1, const char* a2) {
        return Payment{true,
                       QStringLiteral("Split"),
                       QStringLiteral("Cash"),
                       QString::fromUtf8(a1),
                       QStringLiteral("Card"),
                       QString::fromUtf8(a2)};
    };
    struct Case {
        const char* name;
        bool has_rows;
        double total;
        QString phone;
        Payment payment;
        std::optional<PrintRefusal> refusal;
    };
    const Case cases[] = {
        {"ready", true, 850.0, phone, Payment{}, std::nullopt},
        {"no rows", false, 0.0, phone, Payment{}, PrintRefusal::NoItems},
        {"no rows, a residue left in the total", false, 5.551115123125783e-17, phone, Payment{}, PrintRefusal::NoItems},
        {"rows at no price", true, 0.0, phone, Payment{}, PrintRefusal::NoItems},
        {"empty phone", true, 850.0, QString(), Payment{}, PrintRefusal::InvalidPhone},
        {"nine digits", true, 850.0, QStringLiteral("987654321"), Payment{}, PrintRefusal::InvalidPhone},
        {"starts with 5", true, 850.0, QStringLiteral("5876543210"), Payment{}, PrintRefusal::InvalidPhone},
        {"no rows and a bad phone", false, 0.0, QString(), Payment{}, PrintRefusal::NoItems},
        {"split as typed", true, 850.0, phone, split("500", "350.0"), std::nullopt},
        {"split, all in the first mode", true, 850.0, phone, split("850", "0.0"), std::nullopt},
        {"split, first empty", true, 850.0, phone, split("", "350.0"), PrintRefusal::InvalidAmount},
        {"split, first not a number", true, 850.0, phone, split("five", ""), PrintRefusal::InvalidAmount},
        {"split, first negative", true, 850.0, phone, split("-1", "851.0"), PrintRefusal::InvalidAmount},
        {"split, first above the net total", true, 850.0, phone, split("900", "-50.0"), PrintRefusal::InvalidAmount},
        {"split, second empty", true, 850.0, phone, split("500", ""), PrintRefusal::InvalidAmount},
        {"split, second negative", true, 850.0, phone, split("500", "-1.0"), PrintRefusal::InvalidAmount},
        {"split, bad phone first", true, 850.0, QString(), split("", ""), PrintRefusal::InvalidPhone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(print_refusal(c.has_rows, c.total, c.phone, c.payment, 850.0), c.refusal);
    }
    EXPECT_EQ(refusal_message(PrintRefusal::InvalidAmount), QStringLiteral("Invalid amount!"));
    EXPECT_EQ(refusal_message(PrintRefusal::NoItems), QStringLiteral("No items in the bill!"));
    EXPECT_EQ(refusal_message(PrintRefusal::InvalidPhone), QStringLiteral("Invalid phone number!"));
}

} // namespace
} // namespace tovel
