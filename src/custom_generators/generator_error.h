#pragma once

#include <stdexcept>

namespace tovel {

// Why a receipt or a sticker sheet could not be produced; what() is a sentence for the error
// log or a message box.
class GeneratorError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace tovel
