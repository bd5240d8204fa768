/*
 * Rethrows the exception being handled so that each catch clause can pick the message to give
 * back.
 */
#include "xlib/Failuretext.h"

#include <exception>

std::string currentFailureText() {
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}
