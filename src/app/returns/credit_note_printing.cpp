#include "app/returns/credit_note_printing.h"

#include "app/kit/app_context.h"
#include "core/cash_drawer.h"
#include "core/raw_printer.h"
#include "core/receipt_archive.h"
#include "custom_generators/credit_note_receipt.h"

namespace tovel {

void print_credit_note(AppContext& ctx, const CreditNote& note)
{
    std::vector<QByteArray> pieces = credit_note_receipt(note, ctx.generator_settings);
    archive_receipt(receipt_archive_dir(ctx.working_dir), note.cn_no, pieces);
    if (!ctx.printer)
        throw PrintError("No receipt printer is set up.");
    if (drawer_kick(ctx.config_data) && refunds_cash(note))
        pieces.insert(pieces.begin(), drawer_pulse);
    print_receipt(*ctx.printer, pieces);
}

} // namespace tovel
