// The window system asked for, and whether the window has a display to open on before Qt starts.

#include "toolkit/platform_choice.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>
#include <optional>

namespace {

// Sets (or, for nothing, unsets) the variables for one case and puts them back afterwards.
class Environment {
  public:
    // Sets the three variables in a fixed order, and Set saves each one's old state before
    // changing it, so the destructor can put every variable back.
    Environment(std::optional<QByteArray> display, std::optional<QByteArray> wayland,
                std::optional<QByteArray> platform) {
        Set("DISPLAY", display);
        Set("WAYLAND_DISPLAY", wayland);
        Set("QT_QPA_PLATFORM", platform);
    }
    // Restores each saved variable: it puts back the old value, or unsets the variable if it was
    // unset before. Keeping the old value as an optional keeps "set but empty" apart from "unset".
    ~Environment() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                qputenv(name, *value);
            } else {
                qunsetenv(name);
            }
        }
    }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

  private:
    // qEnvironmentVariableIsSet, not an empty qgetenv, decides between a saved value and nullopt.
    // This way a DISPLAY that was set to "" before the case is restored as set and empty.
    void Set(const char* name, const std::optional<QByteArray>& value) {
        saved_.push_back({name, qEnvironmentVariableIsSet(name)
                                    ? std::optional<QByteArray>(qgetenv(name))
                                    : std::nullopt});
        if (value) {
            qputenv(name, *value);
        } else {
            qunsetenv(name);
        }
    }

    // The names are string literals, so the stored pointers stay valid for as long as the object
    // lives.
    std::vector<std::pair<const char*, std::optional<QByteArray>>> saved_;
};

TEST(PlatformChoice, TheWindowHasADisplayWhereAPlatformItWouldTryFindsOne) {
    const std::nullopt_t none = std::nullopt;
    const struct {
        std::optional<QByteArray> display, wayland, platform;
        bool expected;
    } cases[] = {
        {none, none, none, false},
        {"", "", none, false},  // set but empty names no display
        {":0", none, none, true},
        {none, "wayland-0", none, true},
        {none, none, "xcb", false},
        {":0", none, "xcb", true},
        {none, "wayland-0", "xcb", false},
        {none, "wayland-0", "wayland", true},
        {":0", none, "wayland", true},  // X comes after Wayland
        {none, none, "wayland-egl:option;xcb", false},
        {none, none, "offscreen", true},
        {none, none, "xcb;vnc:size=800x600", true},
    };
    // Each case gets its own Environment inside the loop body, so its variables are restored
    // before the next case sets them.
    for (const auto& c : cases) {
        const Environment environment(c.display, c.wayland, c.platform);
        // The expected values hold after AddX11Fallback has run. For example, with DISPLAY ":0",
        // no WAYLAND_DISPLAY and QT_QPA_PLATFORM "wayland", HasDisplay is expected to be true.
        AddX11Fallback();
        // The message prints "(unset)" for an absent variable, so a failing row can be told from a
        // row whose variable is set but empty.
        EXPECT_EQ(HasDisplay(), c.expected)
            << "DISPLAY " << c.display.value_or("(unset)").constData() << ", WAYLAND_DISPLAY "
            << c.wayland.value_or("(unset)").constData() << ", QT_QPA_PLATFORM "
            << c.platform.value_or("(unset)").constData();
    }
}

}  // namespace
