#include "support/pdf_text.h"

#include "support/temp_dir.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace tovel::testing {

QString pdf_text(const QByteArray& pdf)
{
    const TempDir dir;
    const QString path = dir.write(QStringLiteral("document.pdf"), pdf);
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!tool.waitForFinished(30000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        ADD_FAILURE() << "pdftotext could not read the PDF: " << tool.readAllStandardError().toStdString();
    return QString::fromUtf8(tool.readAllStandardOutput()).simplified();
}

} // namespace tovel::testing
