#include "core/cash_drawer.h"

#include <gtest/gtest.h>

namespace tovel {
namespace {

TEST(CashDrawer, OnlyATrueDrawerKickSetsItUp)
{
    const std::pair<const char*, bool> cases[] = {
        {R"({"printer": {"drawer_kick": true}})", true},
        {R"({"printer": {"device": "/dev/usb/lp0", "drawer_kick": true}})", true},
        {R"({"printer": {"drawer_kick": false}})", false},
        {R"({"printer": {"drawer_kick": "true"}})", false},
        {R"({"printer": {"drawer_kick": 1}})", false},
        {R"({"printer": {}})", false},
        {R"({"printer": true})", false},
        {R"({"billing": {"barcode_max_len": 13}})", false},
    };
    for (const auto& [config, on] : cases)
        EXPECT_EQ(drawer_kick(Json::parse(config)), on) << config;
}

TEST(CashDrawer, APaymentTakesCashWhollyOrInPart)
{
    struct Case {
        const char* what;
        Payment payment;
        bool cash;
    };
    const auto split = [](const char* mode1, const char* amount1, const char* mode2, const char* amount2) {
        return Payment{true,
                       QStringLiteral("Split"),
                       QString::fromUtf8(mode1),
                       QString::fromUtf8(amount1),
                       QString::fromUtf8(mode2),
                       QString::fromUtf8(amount2)};
    };
    const auto single = [](const char* mode) {
        Payment p;
        p.mode = QString::fromUtf8(mode);
        return p;
    };
    const Case cases[] = {
        {"cash", single("Cash"), true},
        {"card", single("Card"), false},
        {"upi", single("UPI/wallet"), false},
        {"cash and upi", split("Cash", "500", "UPI/wallet", "1000"), true},
        {"card and upi", split("Card", "500", "UPI/wallet", "1000"), false},
        {"no cash in the cash entry", split("Cash", "0", "Card", "1500"), false},
        {"cash as the second entry", split("Card", "500", "cash", "1000"), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(takes_cash(c.payment), c.cash) << c.what;
}

TEST(CashDrawer, ACreditNoteRefundedInCashOpensIt)
{
    struct Case {
        const char* mode;
        Paise refund;
        bool cash;
    };
    const Case cases[] = {{"Cash", 83241, true},
                          {"cash", 1, true},
                          {"Cash", 0, false},
                          {"Card", 83241, false},
                          {"UPI/wallet", 83241, false}};
    for (const Case& c : cases) {
        CreditNote note;
        note.refund_mode = QString::fromUtf8(c.mode);
        note.refund = c.refund;
        note.set_off = 500;
        EXPECT_EQ(refunds_cash(note), c.cash) << c.mode << " " << c.refund;
    }
}

TEST(CashDrawer, ThePulseIsEscP0_25_250)
{
    EXPECT_EQ(drawer_pulse, QByteArray::fromHex("1b700019fa"));
}

} // namespace
} // namespace tovel
