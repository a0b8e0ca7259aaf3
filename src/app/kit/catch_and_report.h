#pragma once

// Runs a handler whose store or file failures the screen does not catch: the failure is written
// to standard error and the screen stays as it was (an exception must not cross Qt's event loop).

#include <QString>
#include <exception>
#include <iostream>

namespace tovel {

template <class F>
void catch_and_report(const char* handler, F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        std::cerr << "Exception in " << handler << ": " << e.what() << std::endl;
    }
}

} // namespace tovel
