// The message box's keys: Return presses the default button, which a question that cannot be
// undone makes No.

#include "app/kit/message_box.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace tovel {
namespace {

TEST(MessageBoxKeys, ReturnPressesTheDefaultButton)
{
    for (const bool no_default : {false, true}) {
        MessageBox box(nullptr, MessageBox::Kind::Question, QStringLiteral("Warning"),
                       QStringLiteral("2 products are out of stock. Do you want to delete them?"), {1.0, 1.0});
        if (no_default)
            box.make_no_the_default();
        box.open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        EXPECT_EQ(box.no->isDefault(), no_default);
        EXPECT_EQ(box.yes->isDefault(), !no_default);
        QTest::keyClick(&box, Qt::Key_Return);
        EXPECT_EQ(box.result(), no_default ? QDialog::Rejected : QDialog::Accepted) << no_default;
    }
}

} // namespace
} // namespace tovel
