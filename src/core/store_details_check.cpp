#include "core/store_details_check.h"

namespace tovel {

std::optional<StoreDetails> checked_store_details(const StoreDetails& typed)
{
    const StoreDetails d{typed.store_name.trimmed(),     typed.store_gstin.trimmed(), typed.store_address1.trimmed(),
                         typed.store_address2.trimmed(), typed.store_phone.trimmed(), typed.store_email.trimmed(),
                         typed.store_website.trimmed()};
    for (const QString* required :
         {&d.store_name, &d.store_gstin, &d.store_address1, &d.store_address2, &d.store_phone})
        if (required->isEmpty())
            return std::nullopt;
    return d;
}

} // namespace tovel
