#include "core/settings.h"

#include "core/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <array>
#include <optional>
#include <ostream>

namespace tovel {

namespace {

constexpr std::array<const char*, 7> store_keys{"store_name",     "store_gstin", "store_address1", "store_address2",
                                                "store_phone",    "store_email", "store_website"};

std::string shown(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdString();
}

[[noreturn]] void config_fail(const QString& path, const std::string& problem)
{
    throw ConfigError("The settings file " + shown(path) + " " + problem + ".");
}

// Reads and parses one file; on failure `problem` says why and nothing is returned.
std::optional<Json> parse_file(const QString& path, std::string& problem)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        problem = "cannot be read: " + file.errorString().toStdString();
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    try {
        return Json::parse(bytes.constBegin(), bytes.constEnd());
    } catch (const Json::exception& e) {
        problem = std::string("is not valid JSON: ") + e.what();
        return std::nullopt;
    }
}

} // namespace

Json read_config(const QString& path)
{
    if (!QFileInfo::exists(path))
        config_fail(path, "does not exist");
    std::string problem;
    std::optional<Json> parsed = parse_file(path, problem);
    if (!parsed)
        config_fail(path, problem);
    Json config = std::move(*parsed);
    if (!config.is_object())
        config_fail(path, "does not hold a JSON object");
    const auto billing = config.find("billing");
    if (billing == config.end() || !billing->is_object() || !billing->contains("barcode_max_len"))
        config_fail(path, "has no billing.barcode_max_len (the number of digits of a product barcode)");
    const Json& len = (*billing)["barcode_max_len"];
    // Ids are read as 64-bit integers: more than 18 digits is not a number the store can hold.
    if (!len.is_number_integer() || len.get<std::int64_t>() < 1 || len.get<std::int64_t>() > max_barcode_len)
        config_fail(path, "has billing.barcode_max_len " + len.dump() + " where a whole number from 1 to "
                              + std::to_string(max_barcode_len)
                              + " is needed (a product id of more digits is not a number the store can hold)");
    return config;
}

int barcode_max_len(const Json& config)
{
    return config.at("billing").at("barcode_max_len").get<int>();
}

Json default_generator_settings()
{
    return Json{{"billing", {{"barcode_max_len", 13}}},
                {"store",
                 {{"store_name", "Your Store Name"},
                  {"store_gstin", "GSTIN123456789"},
                  {"store_address1", "Address Line 1"},
                  {"store_address2", "Address Line 2"},
                  {"store_phone", "1234567890"}}}};
}

GeneratorSettings load_generator_settings(const QString& resource_dir, std::ostream& out)
{
    const QString path = QDir(resource_dir).filePath(QStringLiteral("config.json"));
    if (!QFileInfo::exists(path)) {
        out << "Config file not found at: " << shown(path) << '\n';
        return {default_generator_settings(), resource_dir};
    }
    std::string problem;
    std::optional<Json> data = parse_file(path, problem);
    if (!data)
        throw GeneratorConfigError(shown(path) + " " + problem);
    return {std::move(*data), resource_dir};
}

StoreDetails store_details(const Json& config)
{
    const auto store = config.find("store");
    if (store == config.end() || !store->is_object())
        throw ConfigError("The settings have no \"store\" object.");
    std::array<QString, store_keys.size()> values;
    for (size_t i = 0; i < store_keys.size(); ++i) {
        const auto value = store->find(store_keys[i]);
        if (value == store->end() || !value->is_string())
            throw ConfigError(std::string("The settings have no text store.") + store_keys[i] + ".");
        values[i] = QString::fromStdString(value->get<std::string>());
    }
    return {values[0], values[1], values[2], values[3], values[4], values[5], values[6]};
}

void update_store(Json& config, const QString& path, const StoreDetails& d)
{
    const std::array<const QString*, store_keys.size()> values{
        &d.store_name,  &d.store_gstin, &d.store_address1, &d.store_address2,
        &d.store_phone, &d.store_email, &d.store_website};
    Json store = Json::object();
    for (size_t i = 0; i < store_keys.size(); ++i)
        store[store_keys[i]] = values[i]->toStdString();
    // operator[] on an existing key keeps its place among the top-level members.
    config["store"] = std::move(store);

    // A failed write leaves the previous settings whole instead of a truncated file.
    QString error;
    if (!write_file_atomically(path, QByteArray::fromStdString(dump_config(config)), &error))
        config_fail(path, "cannot be written: " + error.toStdString());
}

std::string dump_config(const Json& config)
{
    return config.dump(4, ' ', true);
}

} // namespace tovel
