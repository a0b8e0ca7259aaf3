// A sheet of 200 stickers with their 200 zint drawings, written in a scratch folder.
#include "custom_generators/sticker_generator.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_Sheet200Stickers(benchmark::State& state)
{
    tovel::GeneratorSettings settings;
    settings.data = tovel::Json::parse(R"({"billing": {"barcode_max_len": 13}})");
    std::vector<tovel::StickerRecord> records;
    for (int i = 0; i < 200; ++i)
        records.push_back({100000 + i, QStringLiteral("Formal Shirt %1").arg(i), QStringLiteral("L"),
                           QStringLiteral("White"), 1299 + i, QStringLiteral("%1.5").arg(999 + i)});
    for (auto _ : state) {
        tovel::StickerGenerator gen(records, QStringLiteral("sticker_canvas.svg"), settings);
        gen.generate_stickers();
    }
}
BENCHMARK(BM_Sheet200Stickers)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir scratch;
    if (!scratch.isValid() || !QDir::setCurrent(scratch.path()))
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QDir::setCurrent(QDir::rootPath());
    return 0;
}
