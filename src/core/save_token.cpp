#include "core/save_token.h"

#include "core/database.h"

namespace tovel {

std::optional<QString> claim_save_token(Database& db, const QString& token, const QString& bill_no)
{
    if (token.isEmpty())
        return std::nullopt;
    // One statement on the common path: the save holds the store's write lock meanwhile.
    db.prepare("INSERT INTO bill_save_token(token, bill_no) VALUES (?, ?) ON CONFLICT (token) DO NOTHING")
        .bind(1, token)
        .bind(2, bill_no)
        .run();
    if (db.changes() > 0)
        return std::nullopt;
    Statement st = db.prepare("SELECT bill_no FROM bill_save_token WHERE token = ?");
    st.bind(1, token);
    if (!st.step())
        throw DbError("the save token " + token.toStdString() + " is stored and yet not found");
    return st.text(0);
}

} // namespace tovel
