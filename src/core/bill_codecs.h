#pragma once

// The two texts stored inside a bill row: the item list (bill_details) and the payment
// (payment_method).

#include <QString>
#include <QStringList>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace tovel {

struct BillItem {
    QString product_id; // decimal digits as allocated
    std::int64_t quantity = 0;
    bool operator==(const BillItem&) const = default;
};

class BillDetailsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "ID-12: 2, ID-7: 1": the items in their displayed order, no separator after the last.
QString write_bill_details(const std::vector<BillItem>& items);

// The pieces of a stored item list, one per item (split at every comma).
QStringList bill_detail_pieces(const QString& bill_details);

// One piece: the product id is the text between the first and the second hyphen of the part
// before the first colon; the quantity the text between the first and the second colon,
// without surrounding blanks, as a whole number. Throws BillDetailsError naming the piece.
BillItem read_bill_item(QStringView piece);

// Every item, in order; throws at the first piece that is not an item.
std::vector<BillItem> read_bill_details(const QString& bill_details);

// A single payment: "Cash: 1348.2" (the net total rounded to two places).
QString write_single_payment(const QString& mode, double net_total);

// A split payment: both amounts exactly as their boxes show them, on two lines:
// "Cash: 500\nUPI/wallet: 848.2".
QString write_split_payment(const QString& mode1, const QString& amount1, const QString& mode2, const QString& amount2);

// The payment modes joined by "-": "Cash", "Cash-UPI/wallet".
QString payment_modes(const QString& payment_method);

// One line of a stored payment: the mode before its first colon, the amount after it without
// surrounding blanks, as written ("Cash: 500" gives "Cash" and "500").
struct PaymentPart {
    QString mode;
    QString amount;
    bool operator==(const PaymentPart&) const = default;
};
std::vector<PaymentPart> read_payment_parts(const QString& payment_method);

} // namespace tovel
