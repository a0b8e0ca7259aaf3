#include "core/store_ids.h"

#include "core/database.h"
#include "core/document_numbers.h"

#include <algorithm>

namespace tovel {

namespace {

// MAX over an expression index is one index probe; NULL (an empty table) counts as 0.
std::int64_t max_of(Database& db, const char* sql)
{
    Statement st = db.prepare(sql);
    return st.step() && !st.is_null(0) ? st.integer(0) : 0;
}

} // namespace

std::int64_t get_available_product_id(Database& db)
{
    return max_of(db, "SELECT MAX(CAST(product_id AS INTEGER)) FROM inventory") + 1;
}

std::int64_t get_available_emp_id(Database& db)
{
    return max_of(db, "SELECT MAX(CAST(emp_id AS INTEGER)) FROM employee") + 1;
}

QString get_bill_number(Database& db)
{
    // The serial is compared as a number, not as text: "GQP10000000" sorts below "GQP9999999"
    // as text, and taking the text maximum would hand out an existing bill number again.
    // Cancelled bills keep their numbers. The serial starts after the three letters of the
    // prefix, as the serial-number indexes read it.
    // Both in one statement: the save asks this while it holds the store's write lock.
    const std::int64_t highest = max_of(db, "SELECT MAX(serial) FROM (SELECT MAX(CAST(substr(bill_no, 4) AS "
                                            "INTEGER)) AS serial FROM bill UNION ALL SELECT MAX(CAST(substr(bill_no, "
                                            "4) AS INTEGER)) FROM cancelled_bill) AS serials");
    return document_number(DocumentSeries::Bill, highest + 1);
}

QString get_credit_note_number(Database& db)
{
    // Credit notes are never deleted; the serial follows the two letters of "CN".
    return document_number(DocumentSeries::CreditNote,
                           max_of(db, "SELECT MAX(CAST(substr(cn_no, 3) AS INTEGER)) FROM credit_note") + 1);
}

} // namespace tovel
