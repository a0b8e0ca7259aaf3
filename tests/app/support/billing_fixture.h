#pragma once

// A signed-in till over a fresh store: the employee "ravi" signs in through the start window
// and the employee sign-in, and the billing window is shown and active. Receipts go to a
// recording printer unless a test plugs in another.

#include "app/billing/bill_window.h"
#include "app/kit/kit.h"
#include "app/support/app_fixture.h"
#include "support/recording_printer.h"

#include <QTest>
#include <gtest/gtest.h>

namespace tovel::testing {

// Two products: 42, Levis Jeans Blue/32 at 1499.0 (12 %), and 7, the brand "peter england",
// named "formal shirt", White/L at its MRP of 899.5 (5 %); each with a stock of 10.
class BillingTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the start window, signs "ravi" in, shows the till.
    void sign_in();
    // Types `text` into `entry` the way a scanner or a biller does, then Return.
    static void type(QWidget* entry, const QString& text);
    void scan(qint64 product_id); // the 13-digit barcode and Return
    QStringList cells(int row) const;
    QString stored(const QString& sql) const; // the first value of a query, as text
    // Every row of a query, its values as text joined by the separators (one SQL for both stores,
    // which have no aggregate of texts in common).
    QString stored_rows(const QString& sql, QChar column_separator = u':', QChar row_separator = u' ') const;
    qint64 stock(qint64 product_id) const;
    QString focused() const; // objectName-free: the member name of the focused widget
    void select_rows(std::initializer_list<int> rows);

    AppFixture app{design_screen, register_screens()};
    RecordingPrinter printer;
    QStringList strip_texts; // the status strip's text, when it was showing as a job came
    BillWindow* bill = nullptr;
    Window* window = nullptr;
};

} // namespace tovel::testing
