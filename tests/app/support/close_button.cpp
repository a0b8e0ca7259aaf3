#include "app/support/close_button.h"

#include "app/kit/window.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace tovel::testing {

void expect_close_asks_then_closes(AppFixture& app, QPointer<Window> form)
{
    ASSERT_TRUE(form);
    QPushButton* close = nullptr;
    for (QPushButton* button : form->findChildren<QPushButton*>())
        if (button->text() == "Close")
            close = button;
    ASSERT_TRUE(close);
    app.prompter.answer(false);
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_EQ(app.prompter.last().title, "Exit");
    EXPECT_EQ(app.prompter.last().owner, form.data());
    EXPECT_TRUE(form);
    app.prompter.answer(true);
    QTest::mouseClick(close, Qt::LeftButton);
    settle();
    EXPECT_FALSE(form);
}

} // namespace tovel::testing
