#pragma once

#include <QByteArray>
#include <QString>

namespace tovel::testing {

// The text pdftotext finds in a PDF, line by line as laid out on the page (-layout), every run
// of blanks and line breaks made one blank: what a reader's tool sees. Fails the test when
// pdftotext fails.
QString pdf_text(const QByteArray& pdf);

} // namespace tovel::testing
