#include "toolkit/platform_choice.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

namespace {

// The plugins QT_QPA_PLATFORM asks for, to be tried in turn; each entry may carry options of
// its own: "wayland-egl:option;xcb". None where it is not set.
QList<QByteArray> AskedPlugins(const QByteArray& asked) {
    QList<QByteArray> plugins;
    for (const QByteArray& entry : asked.split(';')) {
        const QByteArray plugin = entry.split(':').front().trimmed();
        if (!plugin.isEmpty()) plugins << plugin;
    }
    return plugins;
}

}  // namespace

void AddX11Fallback() {
    const QByteArray asked = qgetenv("QT_QPA_PLATFORM");
    bool wayland = false;
    for (const QByteArray& plugin : AskedPlugins(asked)) {
        if (plugin == "xcb") return;
        wayland = wayland || plugin.startsWith("wayland");
    }
    if (wayland) qputenv("QT_QPA_PLATFORM", asked + ";xcb");
}

bool HasDisplay() {
    const bool x = !qgetenv("DISPLAY").isEmpty();
    const bool wayland = !qgetenv("WAYLAND_DISPLAY").isEmpty();
    const QList<QByteArray> plugins = AskedPlugins(qgetenv("QT_QPA_PLATFORM"));
    if (plugins.isEmpty()) return x || wayland;
    for (const QByteArray& plugin : plugins) {
        if (plugin == "xcb" ? x : plugin.startsWith("wayland") ? wayland : true) return true;
    }
    return false;  // only X and Wayland asked for, and neither display set
}
