// The image compiler on pixel art of the test's own: a wrong file fails with its file and
// line, exit status 1 and no output; a good one gives the tables.
#include "tests/support/run_command.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>


#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Runs the image compiler as a separate process on a manifest and pixel art written to a temporary
// folder, and judges it by exit status, printed text and the C++ it generates. A test writes its
// input files first, then compiles; the manifest, the art and the output share that one folder, so
// error messages and the output path can be predicted from it. Status 0 means tables were written,
// 1 means bad input and 2 a bad command line.
class ImageCompiler : public ::testing::Test {
protected:
    tTempFolder folder_{"ff-images-"};

    // The stream is a temporary, so the file is flushed and closed when the statement ends, before
    // the compiler can read it. Writing a name again replaces the old content, which the case loop
    // relies on.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(folder_ / name) << text;
    }
    // The 2>&1 folds the error stream into the captured output, so a message is found whichever
    // stream it went to.
    tRun Compile() {
        const std::string command = std::string("'") + FF_IMAGE_COMPILER + "' '" +
                                    (folder_ / "manifest.txt") + "' '" + Output() + "' 2>&1";
        return RunCommand(command);
    }
    std::string Output() const { return folder_ / "images.cpp"; }
};

// The rows are indented by two blanks, yet the image is 3 pixels wide: indentation is no pixel.
// '.' and 'B' have no key line because they are built in.
const char* const kGoodArt = "# an arrow\n"
                             "key K Text\n"
                             "key w 6\n"
                             "\n"
                             "  .K.\n"
                             "  KwB\n";

TEST_F(ImageCompiler, GoodArtBecomesTables) {
    Write("manifest.txt", "# group index name form size hot aliases file\n"
                          "3 7 arrow colors 3x2 1,0 10002,10000 arrow.art\n"
                          "3 1 dots palette 2x1 0,0 - dots.art\n");
    Write("arrow.art", kGoodArt);
    Write("dots.art", "key x 200\nxA\n");
    const tRun run = Compile();
    ASSERT_EQ(run.status, 0) << run.output;
    std::ifstream in(Output());
    std::stringstream text;
    text << in.rdbuf();
    const std::string source = text.str();
    // '.' is 216, K is the id of Text (7), w is 6 and B is 218, which gives the rows 216 7 216 and
    // 7 6 218.
    EXPECT_NE(source.find("216, 7, 216,\n    7, 6, 218,"), std::string::npos) << source;
    // In palette form the built-in letter A gives the number 18, next to 200 from the key x.
    EXPECT_NE(source.find("200, 18,"), std::string::npos) << source;
    EXPECT_NE(source.find("{3, 7, \"arrow\", tImageForm::ColorIds, 3, 2, 1, 0, kPixels0, kAliases0, 2}"),
              std::string::npos)
        << source;
    EXPECT_NE(source.find("10002, 10000,"), std::string::npos);
    EXPECT_NE(source.find("tImageForm::PaletteIndices"), std::string::npos);
}

TEST_F(ImageCompiler, WrongArtFailsWithFileAndLine) {
    struct {
        const char* what;
        const char* manifest; // the image's line
        const char* art;
        const char* message; // after the folder
    } const cases[] = {
        {"ragged row", "0 0 a colors 3x3 0,0 - a.art", "key K Text\n...\n..\n...\n",
         "/a.art:3: ragged row: 2 pixels, the first row has 3"},
        {"unknown character", "0 0 a colors 3x2 0,0 - a.art", "key K Text\n# rows\n.K.\n.Z.\n",
         "/a.art:4: unknown character 'Z' in column 2"},
        {"too narrow", "0 0 a colors 4x2 0,0 - a.art", "key K Text\n.K.\n.K.\n",
         "/a.art:2: rows are 3 pixels wide, the manifest gives 4"},
        {"too short", "0 0 a colors 3x3 0,0 - a.art", "key K Text\n.K.\n\n.K.\n",
         "/a.art:4: 2 rows, the manifest gives 3"},
        {"too tall", "0 0 a colors 3x1 0,0 - a.art", "key K Text\n.K.\n.K.\n",
         "/a.art:3: 2 rows, the manifest gives 1"},
        {"unknown colour", "0 0 a colors 1x1 0,0 - a.art", "key K Textt\nK\n",
         "/a.art:1: no colour id is named 'Textt'"},
        {"colour id too large", "0 0 a colors 1x1 0,0 - a.art", "key K 225\nK\n",
         "/a.art:1: colour id 225 is not 0..224"},
        {"palette index too large", "0 0 a palette 1x1 0,0 - a.art", "key K 256\nK\n",
         "/a.art:1: '256' is not a palette index 0..255"},
        {"reserved key", "0 0 a colors 1x1 0,0 - a.art", "key A Text\n.\n",
         "/a.art:1: 'A' is reserved and cannot be a key"},
        {"key after rows", "0 0 a colors 1x1 0,0 - a.art", ".\nkey K Text\n",
         "/a.art:2: a key line after the pixel rows"},
        {"missing art", "0 0 a colors 1x1 0,0 - none.art", "",
         "/none.art:0: cannot read the pixel art"},
        {"bad group", "100 0 a colors 1x1 0,0 - a.art", ".\n",
         "/manifest.txt:2: group '100' is not 0..99"},
        {"bad size", "0 0 a colors 3by3 0,0 - a.art", ".\n",
         "/manifest.txt:2: size '3by3' is not WIDTHxHEIGHT"},
        {"bad alias", "0 0 a colors 1x1 0,0 9999 a.art", ".\n",
         "/manifest.txt:2: aliases '9999' are not '-' or ids 10000..19999"},
        {"missing field", "0 0 a colors 1x1 0,0 a.art", ".\n",
         "/manifest.txt:2: expected 8 fields"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write("manifest.txt", std::string("# test\n") + c.manifest + "\n");
        Write("a.art", c.art);
        // A leftover output file is planted so that the last check proves a failed run removes it,
        // not merely that none was written.
        Write(std::string("images.cpp"), "stale");
        const tRun run = Compile();
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find(folder_.Path() + c.message), std::string::npos) << run.output;
        EXPECT_FALSE(std::filesystem::exists(Output()));
    }
}

TEST_F(ImageCompiler, RepeatedImagesAndAliasesNameTheirLines) {
    Write("manifest.txt", "1 4 a colors 3x2 0,0 10001 a.art\n"
                          "1 4 b colors 3x2 0,0 - a.art\n"
                          "2 4 c colors 3x2 0,0 10001 a.art\n" // another group: fine
                          "1 5 d colors 3x2 0,0 10001 a.art\n");
    Write("a.art", kGoodArt);
    const tRun run = Compile();
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("/manifest.txt:2: image 4 of group 1 is listed twice"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("/manifest.txt:4: alias 10001 is taken by " + folder_.Path() +
                              "/manifest.txt:1"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("manifest.txt:3"), std::string::npos) << run.output;
}

// With no arguments the status is 2, which keeps a wrong call apart from wrong input, status 1.
TEST_F(ImageCompiler, AWrongCommandLineIsStatusTwo) {
    const tRun run = RunCommand(std::string("'") + FF_IMAGE_COMPILER + "' 2>&1");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("usage: image_compiler MANIFEST OUTPUT.cpp"), std::string::npos);
}

} // namespace
