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
    if (find_customer(db, phone)) {
        db.prepare("UPDATE customer SET name = ?, mail = ? WHERE phone = ?")
            .bind(1, name)
            .bind(2, mail)
            .bind(3, phone)
            .run();
        return;
    }
    db.prepare("INSERT INTO customer VALUES (?, ?, ?)").bind(1, phone).bind(2, name).bind(3, mail).run();
}

} // namespace tovel
