#pragma once

// A Prompter for tests: records every box and chooser (kind, owner, title, text) and answers
// from queues. A question with no queued answer and no default fails the test loudly (and is
// answered No), so an unexpected question never passes unnoticed.

#include "app/kit/prompter.h"

#include <QPointer>
#include <QWidget>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace tovel::testing {

class ScriptedPrompter : public Prompter {
public:
    enum class Kind { Info, Error, Ask, OpenFile, ChooseFolder, AskText };

    struct Shown {
        Kind kind;
        const QWidget* owner; // compare with a window; may be gone by now
        QString owner_title;  // the owner's title when the box was shown
        bool owner_visible;   // whether the owner was on screen behind the box
        QString title;
        QString text;            // the text, the chooser's filter, or a typed line's label
        bool default_no = false; // a question whose Return answers No
        QString initial;         // the line a typed answer starts as
    };

    void info(QWidget* owner, const QString& title, const QString& text) override;
    void error(QWidget* owner, const QString& title, const QString& text) override;
    bool ask(QWidget* owner, const QString& title, const QString& text) override;
    bool ask_default_no(QWidget* owner, const QString& title, const QString& text) override;
    QString open_file(QWidget* owner, const QString& title, const QString& filter) override;
    QString choose_folder(QWidget* owner, const QString& title) override;
    // The next queued line (a null QString answers as Cancel does).
    QString ask_text(QWidget* owner, const QString& title, const QString& label, const QString& initial) override;

    // Answers, used in order; then the default (if any).
    void answer(bool yes) { asks_.push_back(yes); }
    void answer_file(QString path) { files_.push_back(std::move(path)); }
    void answer_folder(QString path) { folders_.push_back(std::move(path)); }
    void answer_text(QString line) { texts_.push_back(std::move(line)); }
    void set_default_answer(std::optional<bool> yes) { default_ask_ = yes; }
    void set_default_file(std::optional<QString> path) { default_file_ = std::move(path); }
    void set_default_folder(std::optional<QString> path) { default_folder_ = std::move(path); }
    // Runs while a question is open, as the event loop of a real box lets other events run.
    std::function<void()> while_asking;

    const std::vector<Shown>& shown() const { return shown_; }
    // The last box shown; fails the test when none was.
    Shown last() const;
    // Boxes of that kind, in order.
    std::vector<Shown> of_kind(Kind kind) const;
    void clear() { shown_.clear(); }
    // Queued answers not used yet.
    size_t unused_answers() const { return asks_.size() + files_.size() + folders_.size() + texts_.size(); }

private:
    void record(Kind kind, QWidget* owner, const QString& title, const QString& text);

    std::vector<Shown> shown_;
    std::deque<bool> asks_;
    std::deque<QString> files_, folders_, texts_;
    std::optional<bool> default_ask_;
    std::optional<QString> default_file_, default_folder_;
};

const char* kind_name(ScriptedPrompter::Kind kind);

} // namespace tovel::testing
