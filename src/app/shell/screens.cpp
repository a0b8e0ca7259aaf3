// Every screen that opens in a window of its own, one line each:
//     r[WindowSlot::Inventory] = build_screen<Inventory>;

#include "app/billing/bill_window.h"
#include "app/employees/employee.h"
#include "app/inventory/inventory.h"
#include "app/invoices/invoice.h"
#include "app/settings/config_settings.h"
#include "app/shell/main_screen.h"
#include "app/shell/navigation.h"
#include "app/signin/admin_login_page.h"
#include "app/signin/admin_page.h"
#include "app/signin/employee_login_page.h"

namespace tovel {

ScreenRegistry register_screens()
{
    ScreenRegistry r;
    r[WindowSlot::Start] = build_screen<MainScreen>;
    r[WindowSlot::AdminSignIn] = build_screen<AdminLoginPage>;
    r[WindowSlot::EmployeeSignIn] = build_screen<EmployeeLoginPage>;
    r[WindowSlot::Hub] = build_screen<AdminPage>;
    r[WindowSlot::Billing] = build_screen<BillWindow>;
    r[WindowSlot::Inventory] = build_screen<Inventory>;
    r[WindowSlot::Employees] = build_screen<Employee>;
    r[WindowSlot::Invoices] = build_screen<Invoice>;
    r[WindowSlot::Settings] = build_screen<ConfigSettings>;
    return r;
}

} // namespace tovel
