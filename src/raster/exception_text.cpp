/*
 * Turns a failure into the text it is shown with. Each helper rethrows the exception_ptr to look
 * inside it, and ExceptionDisplayText walks the nested chain from the outside in, keeping the last
 * non-empty message it finds.
 */
#include "raster/exception_text.h"

#include "raster/exceptions.h"

namespace {

std::string MessageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return {};
    }
}

std::exception_ptr NestedOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::nested_exception& nested) {
        return nested.nested_ptr();
    } catch (...) {
        return nullptr;
    }
}

bool IsAbort(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const EAbort&) {
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

std::optional<std::string> ExceptionDisplayText(std::exception_ptr error) {
    if (!error || IsAbort(error)) return std::nullopt;
    std::string text = MessageOf(error);
    // Each pass unwraps one std::nested_exception layer, and a layer that is not one ends the walk
    // with null.
    for (std::exception_ptr inner = NestedOf(error); inner; inner = NestedOf(inner)) {
        std::string message = MessageOf(inner);
        // An empty inner message, as from a throw of something other than std::exception, keeps
        // the outer text; "Stream read error" then ends in 'r' and gains a full stop.
        if (!message.empty()) text = std::move(message);
    }
    // In UTF-8 every byte of a character beyond ASCII is above '.', so the last byte decides
    // whether the last code point is.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    return text;
}
