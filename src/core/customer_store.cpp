#include "core/customer_store.h"

#include "core/database.h"

namespace tovel {

std::optional<Customer> find_customer(Database& db, const QString& phone)
{
    Statement st = db.prepare("SELECT * FROM customer WHERE phone = ?");
    st.bind(1, phone);
    if (!st.step())
        return std::nullopt;
    return Customer{st.text(1), st.text(2)};
}

void save_customer(Database& db, const QString& phone, const QString& name, const QString& mail)
{
    // One statement, the upsert both SQLite and PostgreSQL take: the save holds the store's
    // write lock meanwhile, and every round trip to a server is time the other tills wait.
    db.prepare("INSERT INTO customer(phone, name, mail) VALUES (?, ?, ?) ON CONFLICT (phone) DO UPDATE SET name = "
               "excluded.name, mail = excluded.mail")
        .bind(1, phone)
        .bind(2, name)
        .bind(3, mail)
        .run();
}

} // namespace tovel
