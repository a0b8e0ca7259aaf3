#include "app/returns/credit_note_printing.h"

#include "app/kit/app_context.h"
#include "app/kit/prompter.h"
#include "core/cash_drawer.h"
#include "core/error_log.h"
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

void print_stored_credit_note(AppContext& ctx, QWidget* owner, const CreditNote& note)
{
    try {
        print_credit_note(ctx, note);
    } catch (const std::exception& e) {
        ctx.log.error(e);
        ctx.prompter.info(owner, QStringLiteral("Info"),
                          QStringLiteral("The credit note %1 is stored but could not be printed: reprint it from "
                                         "the invoice browser.")
                              .arg(note.cn_no));
    }
}

} // namespace tovel
