#include "core/product_form.h"

#include "core/numbers.h"

#include "product_text.h"

#include <gtest/gtest.h>

namespace tovel {
namespace {

using tovel::testing::values_text;

// id, name, hsn, brand, size, colour, stock, mrp, discounted price, gst, gender, cost,
// supplier phone, supplier name, supplier mail
ProductFields fields(std::initializer_list<const char*> texts)
{
    ProductFields f;
    int c = 0;
    for (const char* t : texts)
        f[c++] = QString::fromUtf8(t);
    return f;
}

const ProductFields full = fields({" 7 ", "blue shirt", "610510", "u.s. polo", "xl", "navy blue", "3", "400", "", "5",
                                   "", "", "098", "ravi and sons", " a@b.in "});

ProductFields with(ProductFields f, int column, const char* text)
{
    f[column] = QString::fromUtf8(text);
    return f;
}

using Outcome = FormCheck::Outcome;

struct Case {
    const char* name;
    ProductFormKind kind;
    ProductFields fields;
    Outcome outcome;
    const char* result; // values joined by | when accepted, else the message
    int focus = -1;
};

const QString add_ok = "7|BlueShirt|610510|USPolo|Xl|NavyBlue|3|400.0|400.0|5.0|Unisex|400.0|098|Ravi&Sons|a@b.in";

const Case cases[] = {
    {"add: defaults for price, cost and gender", ProductFormKind::Add, full, Outcome::Accepted, nullptr},
    {"add: empty stock stores 1", ProductFormKind::Add, with(full, inv::product_stock, ""), Outcome::Accepted,
     "7|BlueShirt|610510|USPolo|Xl|NavyBlue|1|400.0|400.0|5.0|Unisex|400.0|098|Ravi&Sons|a@b.in"},
    {"add: name missing", ProductFormKind::Add, with(full, inv::product_name, ""), Outcome::Refused,
     "Please fill all the required fields."},
    {"add: a name of dots counts as missing", ProductFormKind::Add, with(full, inv::product_name, ". ."),
     Outcome::Refused, "Please fill all the required fields."},
    {"add: HSN missing", ProductFormKind::Add, with(full, inv::product_hsn, ""), Outcome::Refused,
     "Please fill all the required fields."},
    {"add: GST missing", ProductFormKind::Add, with(full, inv::product_gst, ""), Outcome::Refused,
     "Please fill all the required fields."},
    {"add: id missing", ProductFormKind::Add, with(full, inv::product_id, " "), Outcome::Refused,
     "Please fill all the required fields."},
    {"add: discount above MRP", ProductFormKind::Add, with(full, inv::product_discounted_price, "500"),
     Outcome::Refused, "Discount cannot be more than MRP.", inv::product_discounted_price},
    {"add: discount equal to MRP passes", ProductFormKind::Add, with(full, inv::product_discounted_price, "400."),
     Outcome::Accepted, nullptr},
    {"add: GST 100 passes", ProductFormKind::Add, with(full, inv::product_gst, "100"), Outcome::Accepted,
     "7|BlueShirt|610510|USPolo|Xl|NavyBlue|3|400.0|400.0|100.0|Unisex|400.0|098|Ravi&Sons|a@b.in"},
    {"add: GST 100.5 refused", ProductFormKind::Add, with(full, inv::product_gst, "100.5"), Outcome::Refused,
     "GST cannot be more than 100%.", inv::product_gst},
    {"add: a price too long for a double", ProductFormKind::Add,
     with(full, inv::product_mrp, QString(400, u'9').toLatin1().constData()), Outcome::Failed,
     "Something went wrong while updating database."},
    {"update: no required fields, an emptied HSN stays empty", ProductFormKind::Update,
     with(with(full, inv::product_hsn, ""), inv::product_name, ""), Outcome::Accepted,
     "7|||USPolo|Xl|NavyBlue|3|400.0|400.0|5.0|Unisex|400.0|098|Ravi&Sons|a@b.in"},
    {"update: BlueShirt becomes Blueshirt", ProductFormKind::Update, with(full, inv::product_name, "BlueShirt"),
     Outcome::Accepted, "7|Blueshirt|610510|USPolo|Xl|NavyBlue|3|400.0|400.0|5.0|Unisex|400.0|098|Ravi&Sons|a@b.in"},
    {"update: empty stock fails", ProductFormKind::Update, with(full, inv::product_stock, ""), Outcome::Failed,
     "Something went wrong while updating database."},
    {"update: empty MRP fails", ProductFormKind::Update, with(full, inv::product_mrp, ""), Outcome::Failed,
     "Something went wrong while updating database."},
    {"update: empty GST fails", ProductFormKind::Update, with(full, inv::product_gst, ""), Outcome::Failed,
     "Something went wrong while updating database."},
    {"update: discount above MRP", ProductFormKind::Update, with(full, inv::product_discounted_price, "400.5"),
     Outcome::Refused, "Discounted price cannot be more than MRP.", inv::product_discounted_price},
    {"update: GST above 100", ProductFormKind::Update, with(full, inv::product_gst, "101"), Outcome::Refused,
     "GST cannot be more than 100%.", inv::product_gst},
    {"update: given cost and price are kept", ProductFormKind::Update,
     with(with(full, inv::product_cost, "250"), inv::product_discounted_price, "350"), Outcome::Accepted,
     "7|BlueShirt|610510|USPolo|Xl|NavyBlue|3|400.0|350.0|5.0|Unisex|250.0|098|Ravi&Sons|a@b.in"},
};

TEST(ProductForm, Checks)
{
    for (const Case& c : cases) {
        const FormCheck check = check_product_form(c.fields, c.kind);
        EXPECT_EQ(check.outcome, c.outcome) << c.name;
        if (c.outcome == Outcome::Accepted)
            EXPECT_EQ(values_text(check.product).toStdString(), c.result ? c.result : add_ok.toStdString()) << c.name;
        else
            EXPECT_EQ(check.message.toStdString(), c.result) << c.name;
        EXPECT_EQ(check.focus, c.focus) << c.name;
        EXPECT_EQ(check.failure.isEmpty(), c.outcome != Outcome::Failed) << c.name;
    }
}

TEST(ProductForm, AmountsAreRealsAndStockAWholeNumber)
{
    const FormCheck check = check_product_form(full, ProductFormKind::Add);
    EXPECT_EQ(check.product[inv::product_mrp].typeId(), QMetaType::Double);
    EXPECT_EQ(check.product[inv::product_cost].typeId(), QMetaType::Double);
    EXPECT_EQ(check.product[inv::product_stock].typeId(), QMetaType::LongLong);
    EXPECT_EQ(check.product[inv::product_hsn].typeId(), QMetaType::QString);
}

} // namespace
} // namespace tovel
