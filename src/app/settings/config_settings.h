#pragma once

// The store settings screen: the seven store details of config.json, edited and written back.

#include "core/settings.h"

#include <QObject>

class QLineEdit;
class QPushButton;

namespace tovel {

struct AppContext;
class Navigator;
class Window;

class ConfigSettings : public QObject {
    Q_OBJECT
public:
    ConfigSettings(Window& window, AppContext& ctx, Navigator& nav);

    // The entries checked, the question asked, then config.json rewritten, the sticker logo drawn
    // from the new name (unless the shop put its own picture there) and the hub shown.
    void update_config();
    // After the question, back to the hub; nothing is saved.
    void cancel();

    // The store section as it was when the screen opened.
    StoreDetails store_details;

    QLineEdit* store_name_entry;
    QLineEdit* store_gstin_entry;
    QLineEdit* store_address1_entry;
    QLineEdit* store_address2_entry;
    QLineEdit* store_phone_entry;
    QLineEdit* store_email_entry;
    QLineEdit* store_website_entry;
    QPushButton* cancel_btn;
    QPushButton* config_update_btn;

private:
    Window& window_;
    AppContext& ctx_;
    Navigator& nav_;
};

} // namespace tovel
