#include "app/startup_item.h"

#include <sys/stat.h>

#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "app/form1.h"
#include "toolkit/dispatch.h"

namespace {

// Why the name is no file that a load would read (the reasons a load ends without a word), or
// nothing where it is one. Links are followed, as the load follows them.
std::optional<std::string> WhyNotAFile(const std::string& fileName) {
    struct stat status {};
    if (::stat(fileName.c_str(), &status) != 0) return std::strerror(errno);
    if (S_ISDIR(status.st_mode)) return std::strerror(EISDIR);
    if (!S_ISREG(status.st_mode)) return "not a regular file";
    return std::nullopt;
}

}  // namespace

void LoadItemWhenShown(TForm1& form, const std::string& fileName) {
    QTimer::singleShot(0, form.Widget(), [&form, fileName] {
        // The window stays silent, as after the Load dialog; the shell that named the file
        // hears why nothing came of it.
        if (const std::optional<std::string> why = WhyNotAFile(fileName)) {
            std::fprintf(stderr, "nothing loaded: %s: %s\n", fileName.c_str(), why->c_str());
        }
        Dispatch([&] { form.LoadItemFile(fileName); });
    });
}
