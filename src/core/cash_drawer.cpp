#include "core/cash_drawer.h"

#include "core/numbers.h"

namespace tovel {

bool drawer_kick(const Json& config)
{
    return config_flag(config, "printer", "drawer_kick");
}

bool takes_cash(const Payment& payment)
{
    if (!payment.split)
        return is_cash_mode(payment.mode);
    const auto cash = [](const QString& mode, const QString& amount) {
        const auto value = parse_real(amount);
        return is_cash_mode(mode) && value && *value > 0.0;
    };
    return cash(payment.mode1, payment.amount1) || cash(payment.mode2, payment.amount2);
}

bool refunds_cash(const CreditNote& note)
{
    return note.refund > 0 && is_cash_mode(note.refund_mode);
}

} // namespace tovel
