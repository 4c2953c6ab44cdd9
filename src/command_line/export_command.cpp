#include "command_line/export_command.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <new>
#include <optional>
#include <ostream>
#include <streambuf>

#include "command_line/export_list.h"
#include "command_line/stop_signals.h"
#include "export/item_export.h"
#include "files/codec/file_source.h"
#include "raster/exception_text.h"
#include "raster/exceptions.h"

namespace {

// A stream onto a stdio file. <iostream> is not used: its standard streams are set up before
// main, which every start of the window would pay for.
class StdioBuffer : public std::streambuf {
  public:
    explicit StdioBuffer(std::FILE* file) : file_(file) {}

  protected:
    int overflow(int c) override { return c == traits_type::eof() ? 0 : std::fputc(c, file_); }
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        return static_cast<std::streamsize>(
            std::fwrite(text, 1, static_cast<std::size_t>(count), file_));
    }
    int sync() override { return std::fflush(file_); }

  private:
    std::FILE* file_;
};

// The text the window's error box would show for the failure being handled.
std::string CurrentFailure() {
    return ExceptionDisplayText(std::current_exception()).value_or("");
}

// The name by which "-" on the command line, the standard input, is reported.
constexpr char StandardInputName[] = "(standard input)";

std::string ReadStandardInput() {
    std::string text;
    char chunk[64 << 10];
    while (true) {
        const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw EFOpenError(StandardInputName, std::strerror(errno));
        if (n == 0) return text;
        text.append(chunk, static_cast<std::size_t>(n));
    }
}

std::string ReadWholeText(const std::string& fileName) {
    if (fileName == "-") return ReadStandardInput();
    FileSource source(fileName);
    std::string text(source.Size(), '\0');
    source.ReadExactly(0, text.data(), text.size());
    return text;
}

// No file can have a longer name (PATH_MAX): one longer than that is shown by its two ends.
constexpr std::size_t LongestName = 4096;
constexpr std::size_t ShownEnd = 100;

// The start of text up to at most count bytes, not cutting a UTF-8 character.
std::string_view Head(std::string_view text, std::size_t count) {
    while (count > 0 && (static_cast<unsigned char>(text[count]) & 0xC0) == 0x80) --count;
    return text.substr(0, count);
}

// The end of text from at most count bytes before it, not cutting a UTF-8 character.
std::string_view Tail(std::string_view text, std::size_t count) {
    std::size_t from = text.size() - count;
    while (from < text.size() && (static_cast<unsigned char>(text[from]) & 0xC0) == 0x80) ++from;
    return text.substr(from);
}

// The message with each of the request's names that is too long to be any file's shown by its
// two ends, so that a name of megabytes does not flood the terminal.
std::string WithNamesShortened(std::string message, const ExportRequest& request) {
    for (const std::string* name : {&request.Item, &request.Output}) {
        if (name->size() <= LongestName) continue;
        const std::string shortened = std::string(Head(*name, ShownEnd)) + "[... " +
                                      std::to_string(name->size()) + " bytes in all ...]" +
                                      std::string(Tail(*name, ShownEnd));
        for (std::size_t at = 0; (at = message.find(*name, at)) != std::string::npos;) {
            message.replace(at, name->size(), shortened);
            at += shortened.size();
        }
    }
    return message;
}

// Keeps "done/total" on one line of a terminal; failures and warnings are written over it.
class Progress {
  public:
    Progress(std::ostream& out, bool shown, std::size_t total)
        : out_(out), shown_(shown), total_(total) {}
    void Report(const std::string& text) {
        out_ << (shown_ ? "\r\033[K" : "") << text << '\n';
        Show();
    }
    void Done() {
        ++done_;
        Show();
        if (done_ == total_) Stop();
    }
    // Ends the progress line, the list done or stopped.
    void Stop() {
        if (shown_) out_ << '\n' << std::flush;
        shown_ = false;
    }

  private:
    void Show() {
        if (shown_) out_ << '\r' << done_ << '/' << total_ << std::flush;
    }

    std::ostream& out_;
    bool shown_;
    std::size_t total_;
    std::size_t done_ = 0;
};

// Runs one export, a stop signal held until it is over; the warning its outcome calls for, if
// any.
std::optional<std::string> Exported(ItemExporter& exporter, const ExportRequest& request) {
    const ExportUnderWay underWay;
    const ExportOutcome outcome =
        exporter.Export(request.Item, request.OffsetX, request.OffsetY, request.Output,
                        request.Transparent ? dmTransparent : dmBlend);
    if (!outcome.InvisibleItem) return std::nullopt;
    return WithNamesShortened("warning: " + request.Item +
                                  ": every pixel's alpha is 0, so the item is invisible and the "
                                  "export is black (transparent mode draws it)",
                              request);
}

}  // namespace

int RunExport(const ExportRequest& request, const PictureDecoders& decoders, std::ostream& errors) {
    int status = 0;
    try {
        ItemExporter exporter(decoders);
        if (const auto warning = Exported(exporter, request)) errors << *warning << '\n';
    } catch (...) {
        errors << WithNamesShortened(CurrentFailure(), request) << '\n';
        status = 1;
    }
    if (const int signal = HeldStopSignal()) return StopStatus(signal);
    return status;
}

int RunExportList(const std::string& listFile, const PictureDecoders& decoders,
                  std::ostream& errors, bool showProgress, bool transparent) {
    const std::string listName = listFile == "-" ? StandardInputName : listFile;
    std::vector<ExportListLine> lines;
    try {
        const std::string folder = std::filesystem::path(listFile).parent_path().string();
        lines = ParseExportList(ReadWholeText(listFile), folder);
    } catch (const std::bad_alloc&) {
        errors << "Cannot read the list \"" << listName << "\": it does not fit in memory.\n";
        return 1;
    } catch (...) {
        errors << CurrentFailure() << '\n';
        return 1;
    }
    ItemExporter exporter(decoders);
    Progress progress(errors, showProgress, lines.size());
    int status = 0;
    for (const ExportListLine& line : lines) {
        const std::string place = listName + ':' + std::to_string(line.Number) + ": ";
        std::optional<std::string> failure;
        if (!line.Error.empty()) failure = line.Error;
        try {
            ExportRequest request = line.Request;
            request.Transparent = request.Transparent || transparent;
            if (!failure) {
                if (const auto warning = Exported(exporter, request)) {
                    progress.Report(place + *warning);
                }
            }
        } catch (...) {
            failure = WithNamesShortened(CurrentFailure(), line.Request);
        }
        if (failure) {
            progress.Report(place + *failure);
            status = 1;
        }
        progress.Done();
        // The list stops after the line under way when the signal came.
        if (const int signal = HeldStopSignal()) {
            progress.Stop();
            return StopStatus(signal);
        }
    }
    return status;
}

int RunWithoutWindow(const CommandLine& command, const PictureDecoders& decoders) {
    StdioBuffer standardError(stderr);
    std::ostream errors(&standardError);
    switch (command.What) {
        case CommandLine::Action::Help:
            std::fputs(HelpText().c_str(), stdout);
            return 0;
        case CommandLine::Action::Version:
            std::fputs(VersionText().c_str(), stdout);
            return 0;
        case CommandLine::Action::Export:
            HoldStopSignalsDuringExports();
            return RunExport(command.Export, decoders, errors);
        case CommandLine::Action::ExportList:
            HoldStopSignalsDuringExports();
            return RunExportList(command.ListFile, decoders, errors, isatty(STDERR_FILENO) == 1,
                                 command.ListTransparent);
        case CommandLine::Action::Window:
        case CommandLine::Action::BadArguments:
            break;
    }
    if (!command.Problem.empty()) errors << command.Problem << '\n';
    errors << UsageLine() << '\n';
    return 2;
}
