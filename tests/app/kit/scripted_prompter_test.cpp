// The test prompter itself: what it records, how it answers, and that it fails loudly.

#include "app/support/scripted_prompter.h"

#include <QWidget>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace tovel::testing {
namespace {

TEST(ScriptedPrompterTest, RecordsAndAnswersInOrderThenByDefault)
{
    ScriptedPrompter p;
    QWidget owner;
    owner.setWindowTitle("Inventory Management");
    p.answer(true);
    p.answer(false);
    p.answer_file("/tmp/a.csv");
    EXPECT_TRUE(p.ask(&owner, "Delete", "Sure?"));
    EXPECT_FALSE(p.ask(nullptr, "Exit", "Sure?"));
    EXPECT_EQ(p.open_file(&owner, "Import", "CSV files (*.csv)"), "/tmp/a.csv");
    p.set_default_answer(true);
    EXPECT_TRUE(p.ask(&owner, "Exit", "Again?"));
    p.info(&owner, "Success!!", "Done.");
    ASSERT_EQ(p.shown().size(), 5u);
    EXPECT_EQ(p.shown()[0].owner, &owner);
    EXPECT_EQ(p.shown()[0].owner_title, "Inventory Management");
    EXPECT_EQ(p.shown()[2].kind, ScriptedPrompter::Kind::OpenFile);
    EXPECT_EQ(p.shown()[2].text, "CSV files (*.csv)");
    EXPECT_EQ(p.last().title, "Success!!");
    EXPECT_EQ(p.of_kind(ScriptedPrompter::Kind::Ask).size(), 3u);
    EXPECT_EQ(p.unused_answers(), 0u);
}

TEST(ScriptedPrompterTest, UnscriptedQuestionOrChooserFailsTheTest)
{
    ScriptedPrompter p;
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(p.ask(nullptr, "Delete", "Sure?")), "unexpected question \"Delete\"");
    EXPECT_NONFATAL_FAILURE(EXPECT_TRUE(p.choose_folder(nullptr, "Export").isEmpty()), "folder chooser");
}

} // namespace
} // namespace tovel::testing
