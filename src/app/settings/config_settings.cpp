#include "app/settings/config_settings.h"

#include "app/kit/kit.h"
#include "app/layouts/settings_layout.h"
#include "core/error_log.h"
#include "core/gstin.h"
#include "core/store_details_check.h"
#include "custom_generators/sticker_logo.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>

namespace tovel {

namespace {

const layout::Screen& L = layout::settings_layout;

} // namespace

ConfigSettings::ConfigSettings(Window& window, AppContext& ctx, Navigator& nav)
    : QObject(&window), store_details(tovel::store_details(ctx.config_data)), window_(window), ctx_(ctx), nav_(nav)
{
    begin_screen(window, L);

    const auto field = [&](const char* name, const QString& value) {
        QLineEdit* e = entry(window, L[name], ctx.medium_font);
        e->setText(value);
        return e;
    };
    store_name_entry = field("store_name_entry", store_details.store_name);
    store_gstin_entry = field("store_gstin_entry", store_details.store_gstin);
    store_address1_entry = field("store_address1_entry", store_details.store_address1);
    store_address2_entry = field("store_address2_entry", store_details.store_address2);
    store_phone_entry = field("store_phone_entry", store_details.store_phone);
    store_email_entry = field("store_email_entry", store_details.store_email);
    store_website_entry = field("store_website_entry", store_details.store_website);
    cancel_btn = text_button(window, "CANCEL", L["cancel_btn"], [this] { cancel(); });
    config_update_btn = text_button(window, "UPDATE", L["config_update_btn"], [this] { update_config(); });

    focus_chain({store_name_entry, store_gstin_entry, store_address1_entry, store_address2_entry, store_phone_entry,
                 store_email_entry, store_website_entry});
    select_all_on_focus(window);
    // No entry has the focus when the screen opens: the window keeps it until a click or Tab.
    window.setFocusPolicy(Qt::StrongFocus);
    window.setFocus(Qt::OtherFocusReason);
}

void ConfigSettings::update_config()
{
    const auto details = checked_store_details({store_name_entry->text(), store_gstin_entry->text(),
                                                store_address1_entry->text(), store_address2_entry->text(),
                                                store_phone_entry->text(), store_email_entry->text(),
                                                store_website_entry->text()});
    if (!details) {
        ctx_.prompter.error(&window_, "Error!!", "Please fill all the required fields.");
        return;
    }
    // A GSTIN that fails its check is most likely mistyped, but the shop may know better (a
    // registration not yet issued, say): its question stands in for the usual one.
    const bool confirmed = gstin_problem(details->store_gstin)
                               ? ctx_.prompter.ask(&window_, "GSTIN", "This GSTIN does not look valid. Save anyway?")
                               : ctx_.prompter.ask(&window_, "Update",
                                                   "Are you sure you want to update these details?");
    if (!confirmed)
        return;
    try {
        update_store(ctx_.config_data, ctx_.path("config.json"), *details);
    } catch (const std::exception& failure) {
        ctx_.log.error(failure);
        ctx_.prompter.error(&window_, "Error!!", "Something went wrong while updating details.");
        return;
    }
    // The receipt header comes from the generators' copy: it takes the saved details at once,
    // so the next receipt already prints them.
    ctx_.generator_settings.data["store"] = ctx_.config_data["store"];
    // The stickers carry the store's name too. The details are saved by now, so a logo that
    // cannot be written is only logged.
    try {
        write_sticker_logo(QDir(ctx_.generator_settings.resource_dir).filePath("assets/gqp_logo.png"),
                           details->store_name);
    } catch (const std::exception& failure) {
        ctx_.log.error(failure);
    }
    ctx_.prompter.info(&window_, "Success!!", "Details updated successfully.");
    nav_.back_to_hub(&window_);
}

void ConfigSettings::cancel()
{
    if (ask_cancel(ctx_.prompter, &window_))
        nav_.back_to_hub(&window_);
}

} // namespace tovel
