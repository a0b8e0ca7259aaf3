#pragma once

#include "core/settings.h"

#include <QString>

namespace tovel::testing {

// The generators' settings as they are when the resource folder has no config.json.
inline GeneratorSettings default_generator_settings(const QString& resource_dir = {})
{
    GeneratorSettings s;
    s.data = Json::parse(R"({
        "billing": {"barcode_max_len": 13},
        "store": {
            "store_name": "Your Store Name",
            "store_gstin": "GSTIN123456789",
            "store_address1": "Address Line 1",
            "store_address2": "Address Line 2",
            "store_phone": "1234567890"
        }
    })");
    s.resource_dir = resource_dir;
    return s;
}

} // namespace tovel::testing
