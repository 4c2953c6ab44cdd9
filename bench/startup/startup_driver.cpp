// Measures start-up from the outside, as a user waits for it: from exec until the program's
// window is mapped on the X server, polled at a fixed interval; the processor time spent until
// then; from exec until the window's first frame is on the screen (the first of the polled
// pictures of the window that equals every later one); and the peak resident memory of a run
// stopped once its first frame is drawn. The programs run in turn, so that each round sees the
// same machine.
//
// Usage: startup_driver [--rounds N] [--interval-ms N] [--settle-ms N] BASELINE PROGRAM...
// Prints the median of each program and its ratio to the baseline (the first one).

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    int rounds = 9;
    std::chrono::milliseconds interval{10};
    // Time for the first frame to be drawn before the program is stopped and its peak read.
    std::chrono::milliseconds settle{300};
    std::chrono::seconds timeout{20};
    std::vector<std::string> programs;
};

struct Sample {
    double milliseconds;
    double cpuMilliseconds;
    double frameMilliseconds;
    double peakMiB;
};

template <class T>
using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

class XServer {
  public:
    XServer() : connection_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(connection_)) {
            std::fprintf(stderr, "startup_driver: cannot connect to the X server\n");
            std::exit(2);
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const char name[] = "_NET_WM_PID";
        XcbReply<xcb_intern_atom_reply_t> atom(
            xcb_intern_atom_reply(connection_,
                                  xcb_intern_atom(connection_, 0, sizeof name - 1, name), nullptr),
            &std::free);
        pidAtom_ = atom ? atom->atom : xcb_atom_t{XCB_ATOM_NONE};
    }
    ~XServer() { xcb_disconnect(connection_); }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // A viewable window of the process on the screen: a top-level one or, under a window
    // manager, one inside a top-level frame.
    std::optional<xcb_window_t> ShownWindowOf(pid_t pid) {
        for (xcb_window_t top : Children(root_)) {
            if (IsViewableWindowOf(top, pid)) return top;
            for (xcb_window_t inner : Children(top)) {
                if (IsViewableWindowOf(inner, pid)) return inner;
            }
        }
        return std::nullopt;
    }

    // The window's pixels as the server holds them, empty when it cannot be read.
    std::vector<std::uint8_t> Pixels(xcb_window_t window) {
        XcbReply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr),
            &std::free);
        if (!geometry) return {};
        XcbReply<xcb_get_image_reply_t> image(
            xcb_get_image_reply(connection_,
                                xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                                              geometry->width, geometry->height, ~0u),
                                nullptr),
            &std::free);
        if (!image) return {};
        const std::uint8_t* data = xcb_get_image_data(image.get());
        return {data, data + xcb_get_image_data_length(image.get())};
    }

  private:
    std::vector<xcb_window_t> Children(xcb_window_t window) {
        XcbReply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr),
            &std::free);
        if (!tree) return {};
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        return {children, children + xcb_query_tree_children_length(tree.get())};
    }

    bool IsViewableWindowOf(xcb_window_t window, pid_t pid) {
        const auto property =
            xcb_get_property(connection_, 0, window, pidAtom_, XCB_ATOM_CARDINAL, 0, 1);
        const auto attributes = xcb_get_window_attributes(connection_, window);
        XcbReply<xcb_get_property_reply_t> owner(
            xcb_get_property_reply(connection_, property, nullptr), &std::free);
        XcbReply<xcb_get_window_attributes_reply_t> state(
            xcb_get_window_attributes_reply(connection_, attributes, nullptr), &std::free);
        if (!owner || !state || xcb_get_property_value_length(owner.get()) != 4) return false;
        std::uint32_t value;
        std::memcpy(&value, xcb_get_property_value(owner.get()), sizeof value);
        return value == static_cast<std::uint32_t>(pid) &&
               state->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    xcb_connection_t* connection_;
    xcb_window_t root_;
    xcb_atom_t pidAtom_;
};

// The processor time all the process's threads have used so far, in milliseconds: less
// disturbed than the wall time by whatever else runs on the machine.
double CpuMilliseconds(pid_t pid) {
    double total = 0;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code ended;  // the process may end meanwhile: its time is then what was read
    for (const auto& task : std::filesystem::directory_iterator(tasks, ended)) {
        std::ifstream schedstat(task.path() / "schedstat");
        double nanoseconds = 0;
        if (schedstat >> nanoseconds) total += nanoseconds / 1e6;
    }
    return total;
}

// The time from start until the window showed what it shows at the end of the settle time.
double FirstFrameMilliseconds(XServer& server, xcb_window_t window, Clock::time_point start,
                              const Options& options) {
    struct Picture {
        Clock::time_point at;
        std::vector<std::uint8_t> pixels;
    };
    std::vector<Picture> pictures;
    const Clock::time_point end = Clock::now() + options.settle;
    while (Clock::now() < end) {
        pictures.push_back({Clock::now(), server.Pixels(window)});
        std::this_thread::sleep_for(options.interval);
    }
    std::size_t first = pictures.size() - 1;
    while (first > 0 && pictures[first - 1].pixels == pictures.back().pixels) --first;
    return std::chrono::duration<double, std::milli>(pictures[first].at - start).count();
}

std::optional<Sample> RunOnce(XServer& server, const std::string& program, const Options& options) {
    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    std::optional<Sample> sample;
    while (Clock::now() - start < options.timeout) {
        if (const std::optional<xcb_window_t> window = server.ShownWindowOf(pid)) {
            const std::chrono::duration<double, std::milli> elapsed = Clock::now() - start;
            sample = Sample{elapsed.count(), CpuMilliseconds(pid), 0, 0};
            sample->frameMilliseconds = FirstFrameMilliseconds(server, *window, start, options);
            break;
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid) return std::nullopt;
        std::this_thread::sleep_for(options.interval);
    }
    kill(pid, SIGKILL);
    rusage usage{};
    wait4(pid, nullptr, 0, &usage);
    if (sample) sample->peakMiB = usage.ru_maxrss / 1024.0;  // the peak over the whole run
    return sample;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

Options Parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--rounds" && i + 1 < argc) {
            options.rounds = std::atoi(argv[++i]);
        } else if (arg == "--interval-ms" && i + 1 < argc) {
            options.interval = std::chrono::milliseconds(std::atoi(argv[++i]));
        } else if (arg == "--settle-ms" && i + 1 < argc) {
            options.settle = std::chrono::milliseconds(std::atoi(argv[++i]));
        } else {
            options.programs.push_back(arg);
        }
    }
    if (options.programs.size() < 2 || options.rounds < 1) {
        std::fprintf(stderr,
                     "usage: startup_driver [--rounds N] [--interval-ms N] [--settle-ms N] "
                     "BASELINE PROGRAM...\n");
        std::exit(2);
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = Parse(argc, argv);
    XServer server;
    std::vector<std::vector<Sample>> samples(options.programs.size());
    for (int round = 0; round < options.rounds; ++round) {
        for (std::size_t p = 0; p < options.programs.size(); ++p) {
            const std::optional<Sample> sample = RunOnce(server, options.programs[p], options);
            if (!sample) {
                std::fprintf(stderr, "startup_driver: %s showed no window\n",
                             options.programs[p].c_str());
                return 1;
            }
            samples[p].push_back(*sample);
        }
    }
    std::printf("Start-up until the window is mapped (median of %d, polled every %lld ms)\n",
                options.rounds, static_cast<long long>(options.interval.count()));
    std::printf("  %-20s %18s %22s %22s %22s\n", "", "until mapped", "processor time",
                "until first frame", "peak memory");
    Sample base{};
    for (std::size_t p = 0; p < options.programs.size(); ++p) {
        std::vector<double> times, cpus, frames, peaks;
        for (const Sample& s : samples[p]) {
            times.push_back(s.milliseconds);
            cpus.push_back(s.cpuMilliseconds);
            frames.push_back(s.frameMilliseconds);
            peaks.push_back(s.peakMiB);
        }
        const Sample median{Median(times), Median(cpus), Median(frames), Median(peaks)};
        if (p == 0) base = median;
        const std::string name = options.programs[p].substr(options.programs[p].rfind('/') + 1);
        std::printf(
            "  %-20s %7.1f ms  %5.2fx   %7.1f ms  %5.2fx   %7.1f ms  %5.2fx   %6.1f MiB  %5.2fx\n",
            name.c_str(), median.milliseconds, median.milliseconds / base.milliseconds,
            median.cpuMilliseconds, median.cpuMilliseconds / base.cpuMilliseconds,
            median.frameMilliseconds, median.frameMilliseconds / base.frameMilliseconds,
            median.peakMiB, median.peakMiB / base.peakMiB);
    }
    return 0;
}
