#pragma once

// Allocation of product ids, employee ids and bill numbers.

#include <QString>
#include <cstdint>

namespace tovel {

class Database;

// Largest product_id read as a whole number, plus one; 1 for an empty table.
std::int64_t get_available_product_id(Database& db);

// The same over employee.emp_id.
std::int64_t get_available_emp_id(Database& db);

// "GQP" and the serial after the highest of every bill ever stored, cancelled ones included,
// zero-padded to seven digits ("GQP0000001" for an empty store). Past GQP9999999 the highest
// serial is taken numerically and written with more digits.
QString get_bill_number(Database& db);

// "CN" and the serial after the highest credit note ever stored ("CN0000001" for none), taken
// numerically as for bills.
QString get_credit_note_number(Database& db);

} // namespace tovel
