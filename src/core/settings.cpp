#include "core/settings.h"

#include "core/atomic_file.h"
#include "core/gst_rules.h"
#include "core/numbers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <array>
#include <bit>
#include <map>
#include <optional>
#include <ostream>

namespace tovel {

namespace {

constexpr std::array<const char*, 7> store_keys{"store_name",  "store_gstin", "store_address1", "store_address2",
                                                "store_phone", "store_email", "store_website"};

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

// What an entry shows for a store value: a text as it is, a number as its decimal digits,
// anything else (whole numbers included) as its JSON text.
QString entry_text(const Json& value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_number_float())
        return fixed_text(value.get<double>());
    return QString::fromStdString(value.dump());
}

std::string pointer_step(const std::string& key)
{
    std::string step = "/";
    for (char c : key) {
        if (c == '~')
            step += "~0";
        else if (c == '/')
            step += "~1";
        else
            step += c;
    }
    return step;
}

// Collects the text of every real in a document by its place, for the writer below.
class RealTextCollector : public nlohmann::json_sax<Json> {
public:
    RealTexts texts;

    bool null() override { return scalar(); }
    bool boolean(bool) override { return scalar(); }
    bool number_integer(number_integer_t) override { return scalar(); }
    bool number_unsigned(number_unsigned_t) override { return scalar(); }
    bool number_float(number_float_t value, const string_t& text) override
    {
        // The reader hands over the number with the locale's decimal point in place of '.';
        // any character other than digits, signs and the exponent's letter is that point.
        std::string written = text;
        for (char& c : written)
            if (!(c >= '0' && c <= '9') && c != '-' && c != '+' && c != 'e' && c != 'E')
                c = '.';
        texts[here()] = {value, std::move(written)};
        return scalar();
    }
    bool string(string_t&) override { return scalar(); }
    bool binary(binary_t&) override { return scalar(); }
    bool start_object(std::size_t) override { return open(false); }
    bool key(string_t& key) override
    {
        levels_.back().step = pointer_step(key);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(true); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    struct Level {
        bool array;
        std::size_t index = 0;
        std::string step;
    };
    std::vector<Level> levels_;

    std::string here() const
    {
        std::string path;
        for (const Level& level : levels_)
            path += level.array ? "/" + std::to_string(level.index) : level.step;
        return path;
    }
    bool scalar()
    {
        if (!levels_.empty() && levels_.back().array)
            ++levels_.back().index;
        return true;
    }
    bool open(bool array)
    {
        levels_.push_back({array, 0, {}});
        return true;
    }
    bool close()
    {
        levels_.pop_back();
        return scalar();
    }
};

// The reals of the file about to be replaced, as written there. A file that cannot be read
// or parsed gives none: the tree is then written in the usual shortest form.
RealTexts real_texts_of_file(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    RealTextCollector collector;
    try {
        if (!Json::sax_parse(bytes.constBegin(), bytes.constEnd(), &collector))
            return {};
    } catch (const Json::exception&) {
        return {};
    }
    return std::move(collector.texts);
}

// The layout of dump(4, ' ', true), except that a real whose place in the file held a text
// of the same value is written with that text: a whole number beyond 64 bits is read as a
// double, and the double's shortest text would change the file's digits.
void write_value(const Json& value, const std::string& path, int depth, const RealTexts& texts, std::string& out)
{
    const std::string inner(static_cast<std::size_t>(depth + 1) * 4, ' ');
    if (value.is_object() && !value.empty()) {
        out += "{\n";
        std::size_t left = value.size();
        for (const auto& [key, member] : value.items()) {
            out += inner + Json(key).dump(-1, ' ', true) + ": ";
            write_value(member, path + pointer_step(key), depth + 1, texts, out);
            out += --left ? ",\n" : "\n";
        }
        out += std::string(static_cast<std::size_t>(depth) * 4, ' ') + "}";
    } else if (value.is_array() && !value.empty()) {
        out += "[\n";
        for (std::size_t i = 0; i < value.size(); ++i) {
            out += inner;
            write_value(value[i], path + "/" + std::to_string(i), depth + 1, texts, out);
            out += i + 1 < value.size() ? ",\n" : "\n";
        }
        out += std::string(static_cast<std::size_t>(depth) * 4, ' ') + "]";
    } else {
        const auto read = value.is_number_float() ? texts.find(path) : texts.end();
        if (read != texts.end()
            && std::bit_cast<std::uint64_t>(read->second.value) == std::bit_cast<std::uint64_t>(value.get<double>()))
            out += read->second.text;
        else
            out += value.dump(-1, ' ', true);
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
    try {
        gst_slabs(config);
    } catch (const ConfigError& e) {
        config_fail(path, std::string("has a GST price slab it cannot use: ") + e.what());
    }
    return config;
}

bool config_flag(const Json& config, const char* section, const char* key)
{
    const auto part = config.find(section);
    if (part == config.end() || !part->is_object())
        return false;
    const auto flag = part->find(key);
    return flag != part->end() && flag->is_boolean() && flag->get<bool>();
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
    std::array<QString, store_keys.size()> values;
    const auto store = config.find("store");
    if (store != config.end() && store->is_object()) {
        for (size_t i = 0; i < store_keys.size(); ++i) {
            const auto value = store->find(store_keys[i]);
            if (value != store->end())
                values[i] = entry_text(*value);
        }
    }
    return {values[0], values[1], values[2], values[3], values[4], values[5], values[6]};
}

void update_store(Json& config, const QString& path, const StoreDetails& d)
{
    const std::array<const QString*, store_keys.size()> values{&d.store_name,     &d.store_gstin, &d.store_address1,
                                                               &d.store_address2, &d.store_phone, &d.store_email,
                                                               &d.store_website};
    Json store = Json::object();
    for (size_t i = 0; i < store_keys.size(); ++i)
        store[store_keys[i]] = values[i]->toStdString();
    update_config(config, path, "store", std::move(store));
}

void update_config(Json& config, const QString& path, const std::string& key, Json value)
{
    // operator[] on an existing key keeps its place among the top-level members.
    config[key] = std::move(value);

    // A failed write leaves the previous settings whole instead of a truncated file.
    QString error;
    const std::string text = dump_config(config, real_texts_of_file(path));
    if (!write_file_atomically(path, QByteArray::fromStdString(text), &error))
        config_fail(path, "cannot be written: " + error.toStdString());
}

std::string dump_config(const Json& config, const RealTexts& texts)
{
    std::string out;
    write_value(config, std::string(), 0, texts, out);
    return out;
}

} // namespace tovel
