#pragma once

#include <QString>
#include <string>
#include <vector>

namespace tovel::testing {

// The rows of a CSV file as Python's csv module reads them (UTF-8, newline=''): a reader
// that shares no code with the program's writer. Fails the test when python3 fails.
std::vector<std::vector<std::string>> python_csv_rows(const QString& path);

} // namespace tovel::testing
