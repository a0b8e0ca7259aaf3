#include "core/gst_rules.h"

#include "core/gstin.h"
#include "core/numbers.h"

#include <algorithm>
#include <cmath>

namespace tovel {

namespace {

[[noreturn]] void slab_fail(std::size_t index, const std::string& problem)
{
    throw ConfigError("gst.slabs[" + std::to_string(index) + "]" + problem);
}

GstRate slab_percent(const Json& slab, std::size_t index, const char* key)
{
    const auto value = slab.find(key);
    if (value == slab.end() || !value->is_number() || value->get<double>() < 0 || value->get<double>() > 100)
        slab_fail(index, std::string(".") + key + " must be a rate from 0 to 100 per cent");
    return gst_rate(value->get<double>());
}

GstSlab read_slab(const Json& slab, std::size_t index)
{
    if (!slab.is_object())
        slab_fail(index, " must be an object with hsn_chapters, up_to, rate and above_rate");
    GstSlab read;
    const auto chapters = slab.find("hsn_chapters");
    if (chapters == slab.end() || !chapters->is_array() || chapters->empty())
        slab_fail(index, ".hsn_chapters must be a list of HSN chapters (61, 62, ...)");
    for (const Json& chapter : *chapters) {
        if (!chapter.is_number_integer() || chapter.get<std::int64_t>() < 1 || chapter.get<std::int64_t>() > 99)
            slab_fail(index, ".hsn_chapters holds " + chapter.dump() + ", which is not a chapter from 1 to 99");
        read.hsn_chapters.push_back(chapter.get<int>());
    }
    const auto up_to = slab.find("up_to");
    if (up_to == slab.end() || !up_to->is_number() || !std::isfinite(up_to->get<double>()) || up_to->get<double>() <= 0
        || up_to->get<double>() > 1e12)
        slab_fail(index, ".up_to must be an amount in rupees above 0");
    read.up_to = to_paise(up_to->get<double>());
    read.rate = slab_percent(slab, index, "rate");
    read.above_rate = slab_percent(slab, index, "above_rate");
    return read;
}

} // namespace

const GstSlab* GstRules::slab_for(const QVariant& hsn) const
{
    const std::optional<int> chapter = hsn_chapter(value_text(hsn).trimmed());
    if (!chapter)
        return nullptr;
    for (const GstSlab& slab : slabs)
        if (std::ranges::find(slab.hsn_chapters, *chapter) != slab.hsn_chapters.end())
            return &slab;
    return nullptr;
}

std::vector<GstSlab> gst_slabs(const Json& config)
{
    const auto gst = config.find("gst");
    if (gst == config.end())
        return {};
    if (!gst->is_object())
        throw ConfigError("gst must be an object");
    const auto slabs = gst->find("slabs");
    if (slabs == gst->end())
        return {};
    if (!slabs->is_array())
        throw ConfigError("gst.slabs must be a list of slabs");
    std::vector<GstSlab> read;
    for (std::size_t i = 0; i < slabs->size(); ++i)
        read.push_back(read_slab((*slabs)[i], i));
    return read;
}

GstRules gst_rules(const Json& config)
{
    return {gstin_state(store_details(config).store_gstin.trimmed()), gst_slabs(config)};
}

std::optional<int> hsn_chapter(const QString& hsn)
{
    if (hsn.isEmpty() || !std::ranges::all_of(hsn, [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    const QString code = hsn.size() % 2 ? u'0' + hsn : hsn;
    return code.left(2).toInt();
}

} // namespace tovel
