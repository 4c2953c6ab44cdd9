#include "app/display_check.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

bool HasDisplay() {
    const bool x = IsSet("DISPLAY");
    const bool wayland = IsSet("WAYLAND_DISPLAY");
    const char* asked = std::getenv("QT_QPA_PLATFORM");
    if (asked == nullptr || *asked == '\0') return x || wayland;
    // A list of plugins to try in turn, each with its own options: "wayland-egl:option;xcb".
    std::string_view rest = asked;
    while (!rest.empty()) {
        const std::size_t end = rest.find(';');
        const std::string_view entry = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const std::string_view plugin = entry.substr(0, entry.find(':'));
        if (plugin.empty()) continue;
        if (plugin == "xcb") {
            if (x) return true;
        } else if (plugin.starts_with("wayland")) {
            if (wayland) return true;
        } else {
            return true;  // offscreen, vnc, eglfs and the like need neither
        }
    }
    return false;
}
