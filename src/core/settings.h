#pragma once

// The settings file config.json: the start-up read, the document generators' own copy,
// and the store update written by the settings screen.

#include <QString>
#include <iosfwd>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace tovel {

using Json = nlohmann::ordered_json;

class ConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The seven store details, in the order the file keeps them.
struct StoreDetails {
    QString store_name, store_gstin, store_address1, store_address2, store_phone, store_email, store_website;
};

// Start-up read of ./config.json. Throws ConfigError with a sentence that names the file and
// the problem: missing, not JSON, without billing.barcode_max_len as a whole number, or with
// GST price slabs that cannot be used (gst_rules.h).
Json read_config(const QString& path);

// Whether config[section][key] is the JSON value true; anything else, or nothing there, is false.
bool config_flag(const Json& config, const char* section, const char* key);

// billing.barcode_max_len of a tree that read_config accepted.
int barcode_max_len(const Json& config);

// The longest barcode read_config accepts: an id of more digits does not fit a 64-bit integer.
inline constexpr int max_barcode_len = 18;

// The generators' copy of the settings, read once from the resource folder.
struct GeneratorSettings {
    Json data;            // billing + store, with the defaults where the file is missing
    QString resource_dir; // the folder that holds config.json and assets/gqp_logo.png
};

class GeneratorConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads <resource_dir>/config.json. A missing file writes "Config file not found at: <path>"
// to `out` and returns the defaults; any other failure throws GeneratorConfigError whose
// what() is the failure's text (the caller writes "Error loading config: " + it and exits 1).
GeneratorSettings load_generator_settings(const QString& resource_dir, std::ostream& out);

// The generators' built-in settings: barcode_max_len 13 and the five store keys that have
// defaults (no mail, no web site).
Json default_generator_settings();

// The seven store keys of `config`, in order. A text shows as it is, a number as its decimal
// digits; only a missing key (or a missing store object) gives an empty detail.
StoreDetails store_details(const Json& config);

// Replaces config["store"] by exactly the seven keys in order, then writes the whole tree to
// `path` atomically (indent 4, ": ", \u escapes, no final line feed), every other value as
// the file held it, numbers with their digits. The in-memory tree holds
// the new values even when the write fails, which throws ConfigError with the reason.
void update_store(Json& config, const QString& path, const StoreDetails& details);

// Sets the top-level `key` of `config` to `value` (a new key goes last) and writes the tree
// back as update_store does.
void update_config(Json& config, const QString& path, const std::string& key, Json value);

// A real as the file wrote it, by its JSON pointer ("/billing/rate").
struct RealText {
    double value;
    std::string text;
};
using RealTexts = std::map<std::string, RealText>;

// The file layout the program writes: dump(4, ' ', true), with each real found in `texts` at
// its place and still holding that value written with the file's own text.
std::string dump_config(const Json& config, const RealTexts& texts = {});

} // namespace tovel
