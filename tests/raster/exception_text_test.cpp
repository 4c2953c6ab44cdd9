// The text a failure is shown with: the message rule.

#include "raster/exception_text.h"

#include <gtest/gtest.h>

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

#include "raster/exceptions.h"

namespace {

// Wraps the error in an exception_ptr directly, so each case holds its error as data of the same
// kind a catch block would hand to ExceptionDisplayText.
template <class E>
std::exception_ptr Thrown(E error) {
    return std::make_exception_ptr(std::move(error));
}

// outer wrapping inner, as std::throw_with_nested builds it
std::exception_ptr Nested(const std::string& outer, std::exception_ptr inner) {
    try {
        try {
            // Rethrowing the inner error first gives std::throw_with_nested a current exception to
            // capture; the outer catch then turns the combined throw back into a pointer.
            std::rethrow_exception(inner);
        } catch (...) {
            std::throw_with_nested(Exception(outer));
        }
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

struct TextCase {
    const char* name;
    std::exception_ptr error;
    // std::nullopt means no text is shown at all, which differs from an empty string shown as it
    // is.
    std::optional<std::string> shown;
};

TEST(ExceptionDisplayText, FollowsTheMessageRule) {
    // Read from the cases: a period is added after a final letter, digit, colon or non-ASCII byte,
    // but not after '.', '!', ')' or ','; an empty message stays empty; nested errors show the
    // innermost non-empty message, falling back outward, so an empty innermost gives "outer.";
    // EAbort shows nothing.
    const TextCase cases[] = {
        {"letter", Thrown(Exception("Stream read error")), "Stream read error."},
        {"digit", Thrown(Exception("code 7")), "code 7."},
        {"colon", Thrown(Exception("Cannot open:")), "Cannot open:."},
        {"period", Thrown(Exception("Done.")), "Done."},
        {"bang", Thrown(Exception("Oops!")), "Oops!"},
        {"paren", Thrown(Exception("failed (2)")), "failed (2)"},
        {"comma below period", Thrown(Exception("a,")), "a,"},
        {"non-ASCII letter", Thrown(Exception("Datei \xC3\xA4")), "Datei \xC3\xA4."},
        {"empty", Thrown(Exception("")), ""},
        {"innermost", Nested("outer", Nested("middle", Thrown(EReadError()))),
         "Stream read error."},
        {"empty innermost", Nested("outer", Thrown(Exception(""))), "outer."},
        {"std exception", Thrown(std::runtime_error("bad")), "bad."},
        {"abort", Thrown(EAbort()), std::nullopt},
    };
    for (const TextCase& c : cases) {
        // Streaming c.name names the failing case, since all cases share one test.
        EXPECT_EQ(ExceptionDisplayText(c.error), c.shown) << c.name;
    }
}

}  // namespace
