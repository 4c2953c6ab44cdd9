#include "command_line/export_command.h"

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <ostream>
#include <streambuf>

#include "command_line/export_list.h"
#include "export/item_export.h"
#include "files/codec/file_source.h"
#include "raster/exception_text.h"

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

std::string ReadWholeText(const std::string& fileName) {
    FileSource source(fileName);
    std::string text(source.Size(), '\0');
    source.ReadExactly(0, text.data(), text.size());
    return text;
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
        if (shown_ && done_ == total_) out_ << '\n';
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

// Runs one export; the warning its outcome calls for, if any.
std::optional<std::string> Exported(ItemExporter& exporter, const ExportRequest& request) {
    const ExportOutcome outcome =
        exporter.Export(request.Item, request.OffsetX, request.OffsetY, request.Output,
                        request.Transparent ? dmTransparent : dmBlend);
    if (!outcome.InvisibleItem) return std::nullopt;
    return "warning: " + request.Item +
           ": every pixel's alpha is 0, so the item is invisible and the export is black "
           "(transparent mode draws it)";
}

}  // namespace

int RunExport(const ExportRequest& request, const PictureDecoders& decoders, std::ostream& errors) {
    try {
        ItemExporter exporter(decoders);
        if (const auto warning = Exported(exporter, request)) errors << *warning << '\n';
        return 0;
    } catch (...) {
        errors << CurrentFailure() << '\n';
        return 1;
    }
}

int RunExportList(const std::string& listFile, const PictureDecoders& decoders,
                  std::ostream& errors, bool showProgress, bool transparent) {
    std::vector<ExportListLine> lines;
    try {
        const std::string folder = std::filesystem::path(listFile).parent_path().string();
        lines = ParseExportList(ReadWholeText(listFile), folder);
    } catch (...) {
        errors << CurrentFailure() << '\n';
        return 1;
    }
    ItemExporter exporter(decoders);
    Progress progress(errors, showProgress, lines.size());
    int status = 0;
    for (const ExportListLine& line : lines) {
        const std::string place = listFile + ':' + std::to_string(line.Number) + ": ";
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
            failure = CurrentFailure();
        }
        if (failure) {
            progress.Report(place + *failure);
            status = 1;
        }
        progress.Done();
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
            return RunExport(command.Export, decoders, errors);
        case CommandLine::Action::ExportList:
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
