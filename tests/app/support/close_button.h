#pragma once

// A form's Close button asks "Exit" over the form: No keeps it open, Yes closes it.

#include "app/support/app_fixture.h"

#include <QPointer>

namespace tovel::testing {

void expect_close_asks_then_closes(AppFixture& app, QPointer<Window> form);

} // namespace tovel::testing
