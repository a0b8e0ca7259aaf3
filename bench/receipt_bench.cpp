// The receipt of a 50-row bill with four GST rates and a split payment.
#include "custom_generators/esc_pos_cmd_generator.h"

#include <benchmark/benchmark.h>

namespace {

tovel::GeneratorSettings store_settings()
{
    tovel::GeneratorSettings s;
    s.data = tovel::Json::parse(R"({"billing": {"barcode_max_len": 13}, "store": {
        "store_name": "Your Store Name", "store_gstin": "GSTIN123456789", "store_address1": "Address Line 1",
        "store_address2": "Address Line 2", "store_phone": "1234567890"}})");
    return s;
}

void BM_Receipt50Rows(benchmark::State& state)
{
    const double rates[] = {5.0, 12.0, 18.0, 28.0};
    std::vector<tovel::BillRow> rows;
    double total = 0;
    for (int i = 0; i < 50; ++i) {
        const double price = 199.0 + 37.5 * i;
        const int qty = 1 + i % 3;
        rows.push_back(
            {1000 + i, QStringLiteral("Brand%1 Shirt-Blue/L").arg(i), qty, price, price * qty, rates[i % 4]});
        total += price * qty;
    }
    const double discount = total * 0.1;
    const tovel::FixedClock clock(QDateTime(QDate(2025, 1, 5), QTime(14, 30, 5)));
    const tovel::EscPosCmdGenerator gen(
        QStringLiteral("GQP0000042"), 3, rows, discount,
        {QStringLiteral("Cash-1000"), QStringLiteral("Card-%1").arg(total - discount - 1000)}, store_settings(), clock);
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto cmds = gen.generate_esc_pos_cmds();
        bytes = 0;
        for (const auto& c : cmds)
            bytes += static_cast<std::size_t>(c.size());
        benchmark::DoNotOptimize(cmds);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Receipt50Rows)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
