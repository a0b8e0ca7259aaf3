#pragma once

// SQL of the customer table (phone, name, mail). Every value from a screen is a bound parameter.

#include <QString>
#include <optional>

namespace tovel {

class Database;

struct Customer {
    QString name, mail;
};

// The customer whose phone equals the text, if any.
std::optional<Customer> find_customer(Database& db, const QString& phone);

// Sets name and mail of the customer of that phone, or adds the customer.
void save_customer(Database& db, const QString& phone, const QString& name, const QString& mail);

} // namespace tovel
