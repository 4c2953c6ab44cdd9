// The metafile reader, a program of its own that the window and the export command start for each
// metafile: the metafile libraries were not written for hostile content, so they run here, limited
// in processor time and memory, where a fault in them costs the picture, never the program.
//
// Standard input: the metafile's bytes. Standard output: the picture's width and height, then its
// pixels as TColor32 values, rows from the top, all in this machine's byte order. The width and
// height go out before the picture is drawn, so that a caller without the memory for it can stop
// at once. Exit status: 0 drawn; 1 not a metafile that can be drawn; 2 memory that cannot be had.

#include <sys/resource.h>
#include <unistd.h>

#include <QGuiApplication>
#include <cerrno>
#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "files/storage/write_calls.h"
#include "metafile_reader/metafile_drawing.h"
#include "pictures/metafile_reader_status.h"
#include "raster/exceptions.h"
#include "toolkit/window_font.h"

namespace {

using namespace MetafileReaderStatus;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool LimitAddressSpace = false;  // the sanitizer's shadow memory needs the room
#elif defined(__has_feature)
constexpr bool LimitAddressSpace = !__has_feature(address_sanitizer);
#else
constexpr bool LimitAddressSpace = true;
#endif

void LimitThisProcess() {
    const rlimit cpu{5, 5};
    setrlimit(RLIMIT_CPU, &cpu);
    if (LimitAddressSpace) {
        const rlimit memory{rlim_t{2} << 30, rlim_t{2} << 30};
        setrlimit(RLIMIT_AS, &memory);
    }
}

std::optional<std::vector<std::uint8_t>> ReadInput() {
    std::vector<std::uint8_t> content;
    std::uint8_t chunk[65536];
    for (;;) {
        const ssize_t got = read(STDIN_FILENO, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) return content;
        content.insert(content.end(), chunk, chunk + got);
    }
}

bool WriteOut(const void* data, std::size_t size) {
    return WriteAll(STDOUT_FILENO, {static_cast<const std::uint8_t*>(data), size},
                    SystemFileWriteCalls()) == size;
}

int Read(char* programName) {
    const std::optional<std::vector<std::uint8_t>> content = ReadInput();
    if (!content) return NotValid;
    const std::optional<std::string> svg = MetafileToSvg(*content);
    if (!svg) return NotValid;

    // Drawing needs fonts, which need an application object; no display is needed.
    char* arguments[] = {programName, const_cast<char*>("-platform"),
                         const_cast<char*>("offscreen"), nullptr};
    int count = 3;
    QGuiApplication application(count, arguments);
    // Text without a font of its own is drawn in the window's font.
    QGuiApplication::setFont(WindowFont());

    MetafileDrawing drawing(*svg);
    const std::uint32_t size[] = {static_cast<std::uint32_t>(drawing.Size().width()),
                                  static_cast<std::uint32_t>(drawing.Size().height())};
    if (!TBitmap32::FitsLimit(size[0], size[1])) return OutOfResources;
    if (!WriteOut(size, sizeof size)) return NotValid;
    TBitmap32 picture;
    drawing.Draw(picture);
    return WriteOut(picture.Bits(), picture.PixelCount() * sizeof(TColor32)) ? Drawn : NotValid;
}

}  // namespace

int main(int, char** argv) {
    LimitThisProcess();
    try {
        return Read(argv[0]);
    } catch (const EOutOfResources&) {
        return OutOfResources;
    } catch (const std::bad_alloc&) {
        return OutOfResources;
    } catch (...) {
        return NotValid;
    }
}
