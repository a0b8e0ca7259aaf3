// The screens that the admin hub and the employee sign-in open, one line each, in the form
//     r.inventory = build_screen<Inventory, &Navigator::inv_pg>;
//     r.invoices = build_screen<Invoice>;          (a screen without a slot)
// A screen that is not listed here has its hub button disabled.

#include "app/billing/bill_window.h"
#include "app/shell/navigation.h"
#include "app/employees/employee.h"
#include "app/inventory/inventory.h"
#include "app/invoices/invoice.h"
#include "app/settings/config_settings.h"

namespace tovel {

ScreenRegistry register_screens()
{
    ScreenRegistry r;
    r.billing = build_screen<BillWindow, &Navigator::biller_pg>;
    r.inventory = build_screen<Inventory, &Navigator::inv_pg>;
    r.employee = build_screen<Employee, &Navigator::emp_mngmnt_pg>;
    r.invoices = build_screen<Invoice>;
    r.settings = build_screen<ConfigSettings, &Navigator::settings_pg>;
    return r;
}

} // namespace tovel
