#include "toolkit/platform_choice.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

void AddX11Fallback() {
    const QByteArray asked = qgetenv("QT_QPA_PLATFORM");
    bool wayland = false;
    // A list of plugins to try in turn, each with its own options: "wayland-egl:option;xcb".
    for (const QByteArray& entry : asked.split(';')) {
        const QByteArray plugin = entry.split(':').front().trimmed();
        if (plugin == "xcb") return;
        wayland = wayland || plugin.startsWith("wayland");
    }
    if (wayland) qputenv("QT_QPA_PLATFORM", asked + ";xcb");
}
