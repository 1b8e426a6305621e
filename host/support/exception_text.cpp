/*
 * Rethrows the pointer to learn its type: what() for std::exception, a fixed text otherwise.
 */
#include "support/exception_text.h"

namespace vantrel {

std::string exception_text(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (std::exception const& error) {
        return error.what();
    } catch (...) {
        return "an exception of unknown type";
    }
}

}
