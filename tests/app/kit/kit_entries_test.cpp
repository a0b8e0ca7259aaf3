// Entries as a person uses them: per-keystroke rules, paste, masking, select-all, focus chains
// and key bindings on fields and windows.

#include "app/kit/kit.h"
#include "app/support/app_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <gtest/gtest.h>

namespace tovel {
namespace {

using testing::AppFixture;

class Entries : public ::testing::Test {
protected:
    AppFixture app;
    Window window{*app.ctx, Window::Kind::Full};

    void show_and_activate()
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

TEST_F(Entries, RulesRefuseAKeystrokeOrAPasteWhole)
{
    struct Case {
        TextRule rule;
        const char* before;
        const char* typed; // keystrokes, or a paste when `paste`
        bool paste;
        const char* after;
    };
    const Case cases[] = {
        {validate_int, "12", "a", false, "12"},     {validate_int, "12", "3", false, "123"},
        {validate_int, "", "12a", true, ""},        {validate_int, "7", "007", true, "7007"},
        {validate_int, "5", " ", false, "5"},       {validate_float, "12", ".", false, "12."},
        {validate_float, "12.", ".", false, "12."}, {validate_float, "", ".", false, ""},
        {validate_float, "1", "2.5x", true, "1"},   {validate_float, "", "-1", false, "1"},
    };
    for (const Case& c : cases) {
        QLineEdit* e = entry(window, 0.1, 0.1, 200, 40, app.ctx->medium_font);
        validate_with(e, c.rule);
        e->setText(c.before);
        e->end(false);
        if (c.paste) {
            QApplication::clipboard()->setText(c.typed);
            e->paste();
        } else {
            QTest::keyClicks(e, c.typed);
        }
        EXPECT_EQ(e->text(), c.after) << c.before << " + " << c.typed;
        delete e;
    }
}

TEST_F(Entries, DeletingToAnInvalidTextIsRefusedToo)
{
    QLineEdit* e = entry(window, 0.1, 0.1, 200, 40, app.ctx->medium_font);
    validate_with(e, validate_float);
    e->setText("1.5");
    e->end(false);
    QTest::keyClick(e, Qt::Key_Backspace); // "1." is allowed
    EXPECT_EQ(e->text(), "1.");
    e->setCursorPosition(1);
    QTest::keyClick(e, Qt::Key_Backspace); // "." alone is not
    EXPECT_EQ(e->text(), "1.");
}

TEST_F(Entries, PasswordShowsAStarPerCharacter)
{
    QLineEdit* e = entry(window, 0.1, 0.1, 200, 40, app.ctx->medium_font);
    mask_password(e);
    QTest::keyClicks(e, "abc");
    EXPECT_EQ(e->text(), "abc");
    EXPECT_EQ(e->displayText(), "***");
}

TEST_F(Entries, SelectAllOnFocusSoTypingReplaces)
{
    QLineEdit* a = entry(window, 0.1, 0.1, 200, 40, app.ctx->medium_font);
    QLineEdit* b = entry(window, 0.1, 0.3, 200, 40, app.ctx->medium_font);
    QLineEdit* plain = entry(window, 0.1, 0.5, 200, 40, app.ctx->medium_font);
    select_all_on_focus(window);
    delete plain;
    plain = entry(window, 0.1, 0.5, 200, 40, app.ctx->medium_font); // made after: not covered
    a->setText("499.0");
    b->setText("12");
    plain->setText("keep");
    show_and_activate();
    // Not by Tab: a QLineEdit selects all on Tab by itself.
    b->setFocus(Qt::OtherFocusReason);
    a->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(a->selectedText(), "499.0");
    QTest::keyClicks(a, "5");
    EXPECT_EQ(a->text(), "5");
    plain->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(plain->selectedText().isEmpty());
}

TEST_F(Entries, FocusChainMovesByReturnDownAndUpAndStopsAtItsEnds)
{
    QLineEdit* f[3];
    for (int i = 0; i < 3; ++i)
        f[i] = entry(window, 0.1, 0.1 + 0.1 * i, 200, 40, app.ctx->medium_font);
    focus_chain({f[0], f[1], f[2]});
    f[1]->setText("kept whole");
    show_and_activate();
    f[0]->setFocus();
    QTest::keyClick(f[0], Qt::Key_Down);
    EXPECT_TRUE(f[1]->selectedText().isEmpty()) << "the chain alone selects nothing";
    f[0]->setFocus();
    struct Step {
        int key;
        int focus_after;
    };
    for (const Step s : {Step{Qt::Key_Up, 0}, Step{Qt::Key_Return, 1}, Step{Qt::Key_Down, 2}, Step{Qt::Key_Return, 2},
                         Step{Qt::Key_Down, 2}, Step{Qt::Key_Up, 1}, Step{Qt::Key_Up, 0}, Step{Qt::Key_Enter, 1}}) {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(s.key));
        EXPECT_EQ(QApplication::focusWidget(), f[s.focus_after]) << "after key " << s.key;
    }
}

TEST_F(Entries, WindowBindingFiresAfterTheFieldsOwn)
{
    QLineEdit* a = entry(window, 0.1, 0.1, 200, 40, app.ctx->medium_font);
    QLineEdit* b = entry(window, 0.1, 0.3, 200, 40, app.ctx->medium_font);
    std::vector<QString> order;
    bind_key(a, Qt::Key_Return, [&] {
        order.push_back("field");
        b->setFocus();
    });
    window.bind_key(Qt::Key_Return, [&] { order.push_back("window"); });
    show_and_activate();
    a->setFocus();
    QTest::keyClick(a, Qt::Key_Return);
    EXPECT_EQ(order, (std::vector<QString>{"field", "window"}));
    EXPECT_EQ(QApplication::focusWidget(), b);
    // A field without a binding of its own still reaches the window's.
    order.clear();
    QTest::keyClick(b, Qt::Key_Return);
    EXPECT_EQ(order, std::vector<QString>{"window"});
    // Ctrl+Return is not Return.
    order.clear();
    QTest::keyClick(a, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(std::find(order.begin(), order.end(), "field") == order.end());
}

} // namespace
} // namespace tovel
