#pragma once

// What the screen benchmarks share: a prompter that answers No and shows nothing, and one
// program's context over a store with the repository's pictures.

#include "app/kit/kit.h"
#include "app/shell/navigation.h"
#include "core/clock.h"
#include "core/database.h"
#include "core/error_log.h"
#include "core/schema.h"
#include "core/settings.h"

#include <QDir>
#include <cstdio>
#include <memory>

// Answers every question No (the purge at opening keeps the products) and shows nothing.
class QuietPrompter : public tovel::Prompter {
public:
    void info(QWidget*, const QString&, const QString&) override {}
    void error(QWidget*, const QString&, const QString& text) override
    {
        std::fprintf(stderr, "error box: %s\n", qPrintable(text));
    }
    bool ask(QWidget*, const QString&, const QString&) override { return false; }
    QString open_file(QWidget*, const QString&, const QString&) override { return {}; }
    QString choose_folder(QWidget*, const QString&) override { return folder; }
    QString folder; // what the folder chooser answers
};

struct Screens {
    Screens(const QString& store, const QString& folder, const tovel::ImageSet& images)
        : db(store), log(QDir(folder).filePath("logs/app.log"), clock)
    {
        // A fixture of an older version migrates once, as the program's start would.
        tovel::check_schema(db);
        ctx = std::make_unique<tovel::AppContext>(tovel::screen_metrics({1536, 864}), db, log, clock, prompter, folder);
        ctx->images = images;
        ctx->set_config(tovel::Json::parse(R"({"billing": {"barcode_max_len": 13}})"));
        nav = std::make_unique<tovel::ShellNavigator>(*ctx, tovel::register_screens());
    }
    tovel::SystemClock clock;
    QuietPrompter prompter;
    tovel::Database db;
    tovel::ErrorLog log;
    std::unique_ptr<tovel::AppContext> ctx;
    std::unique_ptr<tovel::ShellNavigator> nav;
};
