#pragma once

// The invoice browser: every saved bill in a table, the prefix search on bill number, customer
// number and name, delete, the CSV export of the bill and sales reports, the reprint of
// archived receipts and of A5 tax invoices, and the monthly GST return.

#include "app/kit/browser_frame.h"
#include "core/background_reader.h"
#include "core/bill_store.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMenu;
class QProgressBar;
class QModelIndex;

namespace tovel {

struct AppContext;
class Navigator;
class PagedRowsModel;
class ReportExport;
class Window;

class ReturnForm;

class Invoice : public QObject, public BrowserFrame {
    Q_OBJECT
public:
    Invoice(Window& window, AppContext& ctx, Navigator& nav);

    // The table emptied and filled with every stored bill, in store order, the net total
    // rounded to two places.
    void DisplayData();
    // The bills whose number, customer number or name begins with the key; "No invoice found."
    // leaves the rows as they were. The matches are collected on a reader thread while the
    // window paints and answers; the rows show when they are in, unless a newer search or an
    // emptied key came first.
    void search_bill();
    // Whether a search's matches are still being collected.
    bool searching() const { return search_ticket_.has_value(); }
    // All stored bills into a folder the user chooses: bill report, sales report and, when
    // some bills cannot be itemised, the failed bills. The export runs on its own thread with
    // a bar of the bills done and a Cancel button; the window stays usable meanwhile.
    void export_bill();
    // Stops a running export; no report is left under its name.
    void cancel_export();
    // After the question, the selected bills deleted in one commit and their rows removed.
    void delete_bill();
    // After the question, the archived receipt of each selected bill printed again.
    void reprint_bill();
    // "Return / exchange": goods of the first selected bill taken back and refunded.
    void return_goods();
    // The archived credit notes of each selected bill (made from it or set against it).
    void reprint_credit_notes();
    // After the question, the A5 tax invoice of each selected bill, marked "DUPLICATE", sent to
    // the A5 queue.
    void reprint_a5();
    // The A5 tax invoice of each selected bill, marked "DUPLICATE", into a folder the user
    // chooses as <bill number>.pdf.
    void save_as_pdf();
    // The GSTR-1 files of a month the user types, from the ledger, into a folder the user chooses.
    void gst_return();
    // The pop-up menu at `global_pos` when `row` is a row of the table; the selection stays.
    void show_context_menu(const QModelIndex& row, QPoint global_pos);
    void Exit();
    void Logout();

    QLineEdit*& bill_key_entry{key_entry};
    QPushButton*& bill_search_btn{search_btn};
    QPushButton* export_btn;
    QProgressBar* export_progress;
    QPushButton* export_cancel_btn;
    // The export running, if any.
    QPointer<ReportExport> export_job;
    PagedRowsModel* model;
    // The open pop-up menu, if any.
    QPointer<QMenu> context_menu;
    QPointer<ReturnForm> return_form;

private:
    QStringList selected_bill_numbers() const;
    // One reprint's messages; `what` names the document in lower case ("bill GQP0000001").
    void reprint(const QString& what, const QString& number);
    // The duplicate tax invoice of each bill handed to `use` as PDF bytes; a bill that cannot
    // be drawn is reported and logged, and the rest go on. Returns how many were handed over.
    int each_duplicate(const QStringList& bills, const std::function<void(const QString&, const QByteArray&)>& use);
    void end_export();
    void start_search(const QString& key);
    void show_found(std::uint64_t ticket, std::vector<std::int64_t> keys);
    void search_failed(std::uint64_t ticket, const QString& reason);
    void drop_search();

    Window& window_;
    AppContext& ctx_;
    Navigator& nav_;
    // The search collecting its matches, if any, and its key.
    std::optional<std::uint64_t> search_ticket_;
    QString search_key_;
    // While the Delete question and the delete run, matches that come in wait: the rows asked
    // about stay where they are.
    bool deleting_ = false;
    // Opened at the first search; destroyed first, which stops its query and its thread.
    std::unique_ptr<BackgroundReader> searches_;
    // Counts the whole list while its first rows show; apart from searches_, so that a search
    // that finds nothing leaves the list it kept still growing.
    std::unique_ptr<BackgroundReader> measures_;
};

} // namespace tovel
