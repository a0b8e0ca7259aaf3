#include "core/no_sale_log.h"

#include "core/database.h"
#include "core/store_sql.h"

namespace tovel {

void record_no_sale(Database& db, const QString& e_id, const QString& till, const QDateTime& at)
{
    Statement st = db.prepare("INSERT INTO no_sale(opened_at, e_id, till) VALUES(?1, ?2, ?3)");
    st.bind(1, at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))).bind(2, numeric_value(db.dialect(), e_id));
    if (till.isEmpty())
        st.bind_null(3);
    else
        st.bind(3, till);
    st.run();
}

} // namespace tovel
