#include "app/support/scripted_prompter.h"

#include <gtest/gtest.h>

namespace tovel::testing {

const char* kind_name(ScriptedPrompter::Kind kind)
{
    switch (kind) {
    case ScriptedPrompter::Kind::Info:
        return "info";
    case ScriptedPrompter::Kind::Error:
        return "error";
    case ScriptedPrompter::Kind::Ask:
        return "question";
    case ScriptedPrompter::Kind::OpenFile:
        return "open-file chooser";
    case ScriptedPrompter::Kind::ChooseFolder:
        return "folder chooser";
    case ScriptedPrompter::Kind::AskText:
        return "line to type";
    }
    return "?";
}

void ScriptedPrompter::record(Kind kind, QWidget* owner, const QString& title, const QString& text)
{
    shown_.push_back({kind, owner, owner ? owner->windowTitle() : QString(), owner && owner->isVisible(), title, text});
}

void ScriptedPrompter::info(QWidget* owner, const QString& title, const QString& text)
{
    record(Kind::Info, owner, title, text);
}

void ScriptedPrompter::error(QWidget* owner, const QString& title, const QString& text)
{
    record(Kind::Error, owner, title, text);
}

namespace {

template <class T>
T next_answer(std::deque<T>& queue, const std::optional<T>& fallback, T refused, ScriptedPrompter::Kind kind,
              const QString& title, const QString& text)
{
    if (!queue.empty()) {
        T answer = std::move(queue.front());
        queue.pop_front();
        return answer;
    }
    if (fallback)
        return *fallback;
    ADD_FAILURE() << "unexpected " << kind_name(kind) << " \"" << title.toStdString() << "\" / \"" << text.toStdString()
                  << "\" with no answer scripted";
    return refused;
}

} // namespace

bool ScriptedPrompter::ask(QWidget* owner, const QString& title, const QString& text)
{
    record(Kind::Ask, owner, title, text);
    if (while_asking)
        while_asking();
    return next_answer(asks_, default_ask_, false, Kind::Ask, title, text);
}

bool ScriptedPrompter::ask_default_no(QWidget* owner, const QString& title, const QString& text)
{
    record(Kind::Ask, owner, title, text);
    shown_.back().default_no = true;
    if (while_asking)
        while_asking();
    return next_answer(asks_, default_ask_, false, Kind::Ask, title, text);
}

QString ScriptedPrompter::open_file(QWidget* owner, const QString& title, const QString& filter)
{
    record(Kind::OpenFile, owner, title, filter);
    return next_answer(files_, default_file_, QString(), Kind::OpenFile, title, filter);
}

QString ScriptedPrompter::choose_folder(QWidget* owner, const QString& title)
{
    record(Kind::ChooseFolder, owner, title, QString());
    return next_answer(folders_, default_folder_, QString(), Kind::ChooseFolder, title, QString());
}

QString ScriptedPrompter::ask_text(QWidget* owner, const QString& title, const QString& label, const QString& initial)
{
    record(Kind::AskText, owner, title, label);
    shown_.back().initial = initial;
    return next_answer(texts_, std::optional<QString>(), QString(), Kind::AskText, title, label);
}

ScriptedPrompter::Shown ScriptedPrompter::last() const
{
    if (shown_.empty()) {
        ADD_FAILURE() << "no box was shown";
        return {Kind::Info, nullptr, {}, {}, {}};
    }
    return shown_.back();
}

std::vector<ScriptedPrompter::Shown> ScriptedPrompter::of_kind(Kind kind) const
{
    std::vector<Shown> out;
    for (const Shown& s : shown_)
        if (s.kind == kind)
            out.push_back(s);
    return out;
}

} // namespace tovel::testing
