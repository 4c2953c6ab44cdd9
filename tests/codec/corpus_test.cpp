// The conformance corpus: good files match their reference pictures, questionable ones read
// sensibly or fail with a message, bad ones are refused or recovered as the rules say.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "bitmap_fixture.h"
#include "files/codec/item_file_reader.h"
#include "png_reader.h"
#include "raster/exceptions.h"

namespace {

namespace fs = std::filesystem;

const fs::path CorpusDir = QUILLMERE_CORPUS_DIR;

// files.tsv: file -> its reference pictures, comma-separated.
std::map<std::string, std::vector<std::string>> References() {
    std::map<std::string, std::vector<std::string>> references;
    std::ifstream list(CorpusDir / "files.tsv");
    std::string line;
    while (std::getline(list, line)) {
        std::istringstream fields(line);
        std::string file, version, pictures;
        std::getline(fields, file, '\t');
        std::getline(fields, version, '\t');
        std::getline(fields, pictures, '\t');
        std::istringstream names(pictures);
        for (std::string name; std::getline(names, name, ',');) {
            if (name.ends_with(".png")) references[file].push_back(name);
        }
    }
    return references;
}

std::vector<fs::path> FilesIn(const std::string& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(CorpusDir / folder))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// 32-bit uncompressed files keep their fourth byte as alpha, which the references do not show.
bool KeepsStoredAlpha(const fs::path& file) {
    const auto bytes = ReadWholeFile(file.string());
    return bytes.size() >= 34 && bytes[28] == 32 && bytes[29] == 0 && bytes[30] == 0 &&
           bytes[31] == 0 && bytes[32] == 0 && bytes[33] == 0;
}

int ChannelDifference(TColor32 a, TColor32 b, int shift) {
    return std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
}

// Compares with the first reference of the same size; tolerance per channel, for channels that
// are scaled from fewer or more than 8 bits.
void ExpectMatchesReference(const fs::path& file, const std::vector<std::string>& references,
                            int tolerance) {
    SCOPED_TRACE(file.string());
    const TBitmap32 bitmap = ReadItemFile(file.string(), {});
    const bool compareAlpha = !KeepsStoredAlpha(file);
    for (const std::string& name : references) {
        const ReferencePicture reference = ReadPng((CorpusDir / "reference" / name).string());
        if (reference.width != bitmap.Width() || reference.height != bitmap.Height()) continue;
        int worst = 0;
        for (std::size_t i = 0; i < reference.pixels.size(); ++i) {
            // A fully transparent pixel's colour is not seen, and references drop it.
            const bool invisible = compareAlpha && AlphaComponent(reference.pixels[i]) == 0;
            for (int shift : {0, 8, 16, 24}) {
                if (shift == 24 ? !compareAlpha : invisible) continue;
                worst = std::max(worst,
                                 ChannelDifference(bitmap.Bits()[i], reference.pixels[i], shift));
            }
        }
        EXPECT_LE(worst, tolerance) << "against " << name;
        return;
    }
    ADD_FAILURE() << "no reference of size " << bitmap.Width() << "x" << bitmap.Height();
}

class Corpus : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fs::is_directory(CorpusDir)) GTEST_SKIP() << "no bitmap corpus at " << CorpusDir;
    }
};

TEST_F(Corpus, EveryGoodFileMatchesItsReference) {
    const auto references = References();
    for (const fs::path& file : FilesIn("g")) {
        const std::string key = "g/" + file.filename().string();
        ASSERT_TRUE(references.count(key)) << key;
        const bool scaled = key.find("rgb16") != std::string::npos;
        ExpectMatchesReference(file, references.at(key), scaled ? 1 : 0);
    }
}

// Questionable files whose rules are settled here: undefined run-length pixels are opaque
// black (the "-b" references), short palettes and unusual fields are read as stated.
TEST_F(Corpus, SettledQuestionableFilesMatchTheirReferences) {
    const std::pair<const char*, const char*> settled[] = {
        {"pal1p1", "pal1p1.png"},
        {"pal2", "pal2.png"},
        {"pal2color", "pal2color.png"},
        {"pal4rletrns", "pal4rletrns-b.png"},
        {"pal8rletrns", "pal8rletrns-b.png"},
        {"pal4rlecut", "pal4rlecut-b.png"},
        {"pal8rlecut", "pal8rlecut-b.png"},
        {"pal8offs", "pal8.png"},
        {"pal8oversizepal", "pal8.png"},
        {"pal8os2sp", "pal8.png"},
        {"pal8os2v2", "pal8.png"},
        {"pal8os2v2-16", "pal8.png"},
        {"pal8os2-sz", "pal8.png"},
        {"pal8os2v2-40sz", "pal8.png"},
        {"rgb24largepal", "rgb24.png"},
        {"rgb32h52", "rgb24.png"},
        {"rgb32-xbgr", "rgb24.png"},
        {"rgb32-111110", "rgb24.png"},
        {"rgba32-1", "rgba32.png"},
        {"rgba32-2", "rgba32.png"},
        {"rgba32h56", "rgba32.png"},
        {"rgba32abf", "rgba32.png"},
        {"rgb16-231", "rgb16-231.png"},
        {"rgb16-3103", "rgb16-3103.png"},
        {"rgb32-7187", "rgb32-7187.png"},
        {"rgba32-1010102", "rgba32-1010102.png"},
    };
    for (const auto& [name, reference] : settled) {
        ExpectMatchesReference(CorpusDir / "q" / (std::string(name) + ".bmp"), {reference}, 1);
    }
}

TEST_F(Corpus, EveryQuestionableFileReadsOrFailsWithAMessage) {
    for (const fs::path& file : FilesIn("q")) {
        SCOPED_TRACE(file.string());
        try {
            const TBitmap32 bitmap = ReadItemFile(file.string(), {});
            EXPECT_FALSE(bitmap.Empty());
        } catch (const Exception& e) {
            EXPECT_STRNE(e.what(), "");
        }
    }
}

// The bad files are refused with their message, or read where the rules recover them: fields
// that reading does not need (an info header of an unusual length among them), colour counts
// and palette indexes beyond the palette, run-length data that runs off the picture.
TEST_F(Corpus, EveryBadFileIsRefusedOrRecovered) {
    const std::string invalid = "Bitmap image is not valid";
    const std::map<std::string, std::string> expected = {
        {"badbitcount", invalid},
        {"badbitssize", ""},
        {"baddens1", ""},
        {"baddens2", ""},
        {"badfilesize", ""},
        {"badheadersize", ""},
        {"badpalettesize", ""},
        {"badplanes", invalid},
        {"badrle", ""},
        {"badrle4", ""},
        {"badrle4bis", ""},
        {"badrle4ter", ""},
        {"badrlebis", ""},
        {"badrleter", ""},
        {"badwidth", invalid},
        {"pal8badindex", ""},
        {"reallybig", "Can't allocate the DIB handle"},
        {"rgb16-880", ""},
        {"rletopdown", invalid},
        {"shortfile", invalid},
    };
    for (const fs::path& file : FilesIn("b")) {
        const std::string name = file.stem().string();
        ASSERT_TRUE(expected.count(name)) << name;
        const std::string message = FailureOf([&] { ReadItemFile(file.string(), {}); });
        EXPECT_EQ(message, expected.at(name).empty() ? "no failure" : expected.at(name)) << name;
    }
    for (const char* name :
         {"badbitssize", "baddens1", "baddens2", "badfilesize", "badheadersize"}) {
        ExpectMatchesReference(CorpusDir / "b" / (std::string(name) + ".bmp"), {"pal1.png"}, 0);
    }
    ExpectMatchesReference(CorpusDir / "b/rgb16-880.bmp", {"rgb16-880.png"}, 1);
}

}  // namespace
