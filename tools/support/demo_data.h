#pragma once

// A small, realistic shop to try the program with: about thirty products and one cashier.

#include <QString>

namespace tovel {

class Database;

// Products 1 to 30 (first free id onwards when the table is not empty).
void add_demo_products(Database& db);

// The cashier "cashier" (designation "Employee") with the next free emp_id.
void add_demo_cashier(Database& db, const QString& password);

} // namespace tovel
