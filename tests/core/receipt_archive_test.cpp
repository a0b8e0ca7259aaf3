#include "core/receipt_archive.h"

#include "support/recording_printer.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace tovel {
namespace {

using testing::RecordingPrinter;
using Pieces = std::vector<QByteArray>;

TEST(ReprintPieces, EveryLineTrimmedAndEndedByOneLineFeed)
{
    struct Case {
        QByteArray archive;
        Pieces pieces;
    };
    const Case cases[] = {
        {"", {}},
        {"\x1b@Store\n", {"\x1b@Store", "\n"}},
        {"   Bill No: GQP1\n\n\tCashier \r\n", {"Bill No: GQP1", "\n", "", "\n", "Cashier", "\n"}},
        {QByteArray("\x1b"
                    "a\x01   Total\n\x1dV\x00",
                    15),
         {"\x1b"
          "a\x01   Total",
          "\n", QByteArray("\x1dV\x00", 3), "\n"}},
        {" \v\f \n", {"", "\n"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reprint_pieces(c.archive), c.pieces) << c.archive.toStdString();
}

TEST(ReceiptArchivePath, OnlyForBillAndCreditNoteNumbers)
{
    EXPECT_EQ(receipt_archive_path("docs", "GQP0000042"), QDir("docs").filePath("GQP0000042.txt"));
    EXPECT_EQ(receipt_archive_path("docs", "GQP12345678"), QDir("docs").filePath("GQP12345678.txt"));
    EXPECT_EQ(receipt_archive_path("docs", "CN0000001"), QDir("docs").filePath("CN0000001.txt"));
    for (const char* refused : {"", "GQP", "gqp0000042", "GQP00000a2", "GQP0000042 ", "../GQP1", "GQP1/../../x",
                                "GQP1\\..\\x", "/etc/passwd", "GQP１２", "../CN1"})
        EXPECT_EQ(receipt_archive_path("docs", QString::fromUtf8(refused)), std::nullopt) << refused;
    EXPECT_EQ(receipt_archive_dir("/shop"), "/shop/docs");
}

class ArchiveReceipt : public ::testing::Test {
protected:
    testing::TempDir work;
    QString docs = receipt_archive_dir(work.path());
};

// The pieces one after the other, byte for byte, in a folder made on the first print.
TEST_F(ArchiveReceipt, KeepsThePiecesConcatenatedAndReplacesAnEarlierPrint)
{
    archive_receipt(docs, "GQP0000042", {"\x1b@", "", QByteArray("a\0b", 3), " Total  \n"});
    EXPECT_EQ(work.read("docs/GQP0000042.txt"), QByteArray("\x1b@a\0b Total  \n", 14));
    archive_receipt(docs, "GQP0000042", {"again"});
    EXPECT_EQ(work.read("docs/GQP0000042.txt"), "again");
    archive_receipt(docs, "CN0000001", {"credit"});
    EXPECT_EQ(work.read("docs/CN0000001.txt"), "credit");
    EXPECT_EQ(QDir(docs).entryList(QDir::Files), (QStringList{"CN0000001.txt", "GQP0000042.txt"}));
}

TEST_F(ArchiveReceipt, RefusesWhatItCannotKeep)
{
    const struct {
        const char* name;
        QString docs_dir;
        const char* number;
        const char* message_part;
    } cases[] = {
        {"no document number", docs, "../GQP1", "no bill or credit-note number"},
        {"the archive folder is a file", work.write("file", "x"), "GQP0000001", "Cannot write the receipt archive"},
    };
    for (const auto& c : cases) {
        try {
            archive_receipt(c.docs_dir, c.number, {"x"});
            ADD_FAILURE() << c.name << ": no error";
        } catch (const ArchiveError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message_part), std::string::npos) << c.name << ": " << e.what();
        }
    }
    EXPECT_FALSE(QFileInfo::exists(work.path("GQP1.txt")));
}

// What the counter keeps, a reprint sends: trimmed lines under the receipt job's title.
TEST_F(ArchiveReceipt, AReprintSendsTheArchivedLines)
{
    RecordingPrinter printer;
    archive_receipt(docs, "CN0000007", {"\x1b@", "CREDIT NOTE  \n", "  \x1dVA\x10"});
    EXPECT_EQ(reprint_receipt(docs, "CN0000007", printer).result, ReprintResult::Printed);
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.jobs[0].title, receipt_job_title);
    EXPECT_EQ(printer.jobs[0].pieces, (Pieces{"\x1b@CREDIT NOTE", "\n", "\x1dVA\x10", "\n"}));
}

class ReprintReceipt : public ::testing::Test {
protected:
    testing::TempDir docs;
    RecordingPrinter printer;
};

TEST_F(ReprintReceipt, ThreeBillsWithTheSecondMissing)
{
    docs.write("GQP0000001.txt", "  one\n");
    docs.write("GQP0000003.txt", "three");
    EXPECT_EQ(reprint_receipt(docs.path(), "GQP0000001", printer).result, ReprintResult::Printed);
    EXPECT_EQ(reprint_receipt(docs.path(), "GQP0000002", printer).result, ReprintResult::NotFound);
    EXPECT_EQ(reprint_receipt(docs.path(), "GQP0000003", printer).result, ReprintResult::Printed);
    ASSERT_EQ(printer.jobs.size(), 2u);
    EXPECT_EQ(printer.jobs[0].title, "test of raw data");
    EXPECT_EQ(printer.jobs[0].pieces, (Pieces{"one", "\n"}));
    EXPECT_EQ(printer.jobs[1].pieces, (Pieces{"three", "\n"}));
}

TEST_F(ReprintReceipt, ANameThatIsNoBillNumberIsNotFoundEvenWhenTheFileExists)
{
    docs.write("secret.txt", "x");
    docs.write("docs/GQP1.txt", "x");
    EXPECT_EQ(reprint_receipt(docs.path("docs"), "../secret", printer).result, ReprintResult::NotFound);
    EXPECT_EQ(reprint_receipt(docs.path(), "docs/GQP1", printer).result, ReprintResult::NotFound);
    EXPECT_TRUE(printer.jobs.empty());
}

TEST_F(ReprintReceipt, AFolderOfTheArchiveNameIsNotFound)
{
    ASSERT_TRUE(QDir(docs.path()).mkdir("GQP0000001.txt"));
    EXPECT_EQ(reprint_receipt(docs.path(), "GQP0000001", printer).result, ReprintResult::NotFound);
}

TEST_F(ReprintReceipt, APrinterFailureIsReportedWithItsReason)
{
    docs.write("GQP0000001.txt", "one\n");
    printer.fail = "printer is offline";
    const ReprintOutcome outcome = reprint_receipt(docs.path(), "GQP0000001", printer);
    EXPECT_EQ(outcome.result, ReprintResult::PrintFailed);
    EXPECT_EQ(outcome.failure, "printer is offline");
}

} // namespace
} // namespace tovel
