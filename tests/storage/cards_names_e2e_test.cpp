// File names on a FAT card end to end: cardtool finds, reads, writes and erases files by
// the names users give, on volumes made by mkfs.fat and mtools, and the host tools agree
// with what it wrote.
#include "tests/support/fat_test_support.h"
#include "tests/support/card_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace cards_names_e2e_test {

namespace {

using fattest::Pattern;
using fattest::ReadFile;
using fattest::Shell;
using fattest::TempDir;
using fattest::WriteFile;

using fattest::Q;

using fattest::CardToolPath;

const std::string kFish = "\xF0\x9F\x90\x9F"; // U+1F41F

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Where a run of UTF-16 units lies in the image, or npos.
size_t FindUnits(const std::vector<u8>& image, const std::vector<u16>& units) {
    std::vector<u8> bytes;
    for (u16 u : units) {
        bytes.push_back(u8(u));
        bytes.push_back(u8(u >> 8));
    }
    // string_view's search runs on memchr and memcmp, quick over a 64 MiB image in a
    // debug build.
    const std::string_view haystack(reinterpret_cast<const char*>(image.data()), image.size());
    return haystack.find(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// A 64 MiB card made by mkfs.fat (FAT16, no partition table) in slot 0.
class CardNames : public ::testing::Test {
protected:
    void SetUp() override {
        tool_ = CardToolPath();
        ASSERT_EQ(access(tool_.c_str(), X_OK), 0) << "cardtool not built at " << tool_;
        image_ = dir_ / "card.img";
        ASSERT_TRUE(fattest::MakeSparse(image_, 131072));
        std::string out;
        ASSERT_EQ(Shell("mkfs.fat " + Q(image_), &out), 0) << out;
    }

    int CardTool(const std::string& command, std::string* out) {
        return Shell("timeout 120 " + Q(tool_) + " --base " + Q(dir_ / "unit") + " --slot " + Q("mmc:" + image_) +
                         " " + command,
                     out);
    }

    // An mtools command on the card ("mcopy", "::/X" ...); the exit status.
    int Mtools(const std::string& command, const std::string& args, std::string* out = nullptr) {
        return Shell(command + " -i " + Q(image_) + " " + args, out);
    }

    void MCopy(const std::vector<u8>& bytes, const std::string& target) {
        WriteFile(dir_ / "in.bin", bytes);
        std::string out;
        ASSERT_EQ(Mtools("mcopy", Q(dir_ / "in.bin") + " " + Q(target), &out), 0) << out;
    }

    // A host file of the given bytes, for `put`.
    std::string HostFile(const std::vector<u8>& bytes) {
        std::string path = dir_ / ("host" + std::to_string(++hostFiles_) + ".bin");
        WriteFile(path, bytes);
        return path;
    }

    std::vector<u8> MType(const std::string& name) {
        std::string back = dir_ / "mtype.out";
        std::remove(back.c_str());
        EXPECT_EQ(Shell("MTOOLS_SKIP_CHECK=1 mtype -i " + Q(image_) + " " + Q(name) + " > " + Q(back)), 0) << name;
        return ReadFile(back);
    }

    std::vector<u8> Get(const std::string& name) {
        std::string back = dir_ / "get.out", out;
        std::remove(back.c_str());
        EXPECT_EQ(CardTool("get " + Q(name) + " " + Q(back), &out), 0) << name << "\n" << out;
        return ReadFile(back);
    }

    void ExpectFsckClean(const char* when) { fftest::ExpectFsckClean(image_, dir_ / "volume.img", when); }

    TempDir dir_;
    std::string tool_, image_;
    int hostFiles_ = 0;
};

TEST_F(CardNames, FilesAreFoundByNameWithoutRegardToCase) {
    std::vector<u8> longer = Pattern(20000, 1), readme = Pattern(300, 2), a = Pattern(40, 3), b = Pattern(50, 4);
    MCopy(longer, "::/Long file name.bin");
    MCopy(readme, "::/readme.txt");
    ASSERT_EQ(Mtools("mmd", "::/A ::/B"), 0);
    MCopy(a, "::/A/TWIN.BIN");
    MCopy(b, "::/B/TWIN.BIN");

    std::string out;
    ASSERT_EQ(CardTool("ls", &out), 0) << out;
    EXPECT_NE(out.find("\"Long File Name.bin\""), std::string::npos) << out;
    EXPECT_NE(out.find("\"Readme.txt\""), std::string::npos) << out;
    EXPECT_EQ(Count(out, "\"Twin.bin\""), 2u) << out;

    // The names given to mcopy, and any other case, read the files.
    EXPECT_EQ(Get("Long file name.bin"), longer);
    EXPECT_EQ(Get("LONG FILE NAME.BIN"), longer);
    EXPECT_EQ(Get("readme.txt"), readme);
    EXPECT_EQ(Get("README.TXT"), readme);

    // A name that two files answer to is refused, naming both.
    std::string back = dir_ / "twin.out";
    EXPECT_NE(CardTool("get twin.bin " + Q(back), &out), 0) << out;
    EXPECT_EQ(Count(out, "\"Twin.bin\""), 2u) << out;
    EXPECT_NE(out.find("size=40"), std::string::npos) << out;
    EXPECT_NE(out.find("size=50"), std::string::npos) << out;
    EXPECT_NE(access(back.c_str(), F_OK), 0) << "nothing was fetched";
    EXPECT_NE(CardTool("rm Twin.bin", &out), 0) << out;
    EXPECT_EQ(MType("::/A/TWIN.BIN"), a);
    EXPECT_EQ(MType("::/B/TWIN.BIN"), b);

    // Erasing and renaming by a name in another case.
    ASSERT_EQ(CardTool("rm " + Q("long FILE name.BIN"), &out), 0) << out;
    ASSERT_EQ(CardTool("mv README.TXT notes.txt", &out), 0) << out;
    ASSERT_EQ(Mtools("mdir", "-a -b ::/", &out), 0) << out;
    EXPECT_EQ(out.find("Long file name.bin"), std::string::npos) << out;
    EXPECT_EQ(out.find("README.TXT"), std::string::npos) << out;
    EXPECT_EQ(MType("::/notes.txt"), readme);
    ExpectFsckClean("after rm and mv");
}

// A put never replaces a file it does not list (a hidden one, or one named by its alias).
TEST_F(CardNames, PutRefusesNamesAndAliasesThatExist) {
    std::vector<u8> secret = Pattern(5000, 5), named = Pattern(7000, 6);
    MCopy(secret, "::/SECRET.DAT");
    ASSERT_EQ(Mtools("mattrib", "+h ::/SECRET.DAT"), 0);
    MCopy(named, "::/Long File Name.txt");
    std::string other = HostFile(Pattern(100, 7)), out;

    ASSERT_EQ(CardTool("ls", &out), 0) << out;
    EXPECT_EQ(out.find("Secret.dat"), std::string::npos) << out;
    for (const char* name : {"SECRET.DAT", "secret.dat", "LONGFI~1.TXT", "longfi~1.txt"}) {
        EXPECT_NE(CardTool("put 0 " + Q(other) + " " + Q(name), &out), 0) << name << "\n" << out;
        EXPECT_NE(out.find("open: result 3"), std::string::npos) << name << "\n" << out;
    }
    // Nothing changed: bytes, the hidden bit, and no new entry.
    EXPECT_EQ(MType("::/SECRET.DAT"), secret);
    EXPECT_EQ(MType("::/Long File Name.txt"), named);
    ASSERT_EQ(Mtools("mattrib", "::/SECRET.DAT", &out), 0) << out;
    EXPECT_NE(out.find("H"), std::string::npos) << out;
    ASSERT_EQ(Mtools("mdir", "-a -b ::/", &out), 0) << out;
    EXPECT_EQ(Count(out, "::/"), 2u) << out;
    // A name that is free still goes on.
    ASSERT_EQ(CardTool("put 0 " + Q(other) + " SECRET2.DAT", &out), 0) << out;
    EXPECT_EQ(MType("::/SECRET2.DAT"), Pattern(100, 7));
    ExpectFsckClean("after refused puts");
}

TEST_F(CardNames, NamesBeginningWithADotRead) {
    std::vector<u8> dotfile = Pattern(3000, 8), profile = Pattern(900, 9);
    MCopy(dotfile, "::/.dotfile");
    std::string out;
    ASSERT_EQ(CardTool("ls", &out), 0) << out;
    EXPECT_NE(out.find("\".dotfile\""), std::string::npos) << out;
    EXPECT_EQ(Get(".dotfile"), dotfile);

    ASSERT_EQ(CardTool("put 0 " + Q(HostFile(profile)) + " .profile", &out), 0) << out;
    EXPECT_EQ(MType("::/.profile"), profile);
    EXPECT_EQ(Get(".profile"), profile);
    ExpectFsckClean("after a put of .profile");
}

// + , ; = [ ] may stand in a long name but not in an 8.3 name.
TEST_F(CardNames, ReservedCharactersGetALongNameAndAnAlias) {
    std::vector<u8> plus = Pattern(1000, 10), mixed = Pattern(2000, 11);
    const std::string mixedName = "x[1];y=z,w.dat";
    std::string out;
    ASSERT_EQ(CardTool("put 0 " + Q(HostFile(plus)) + " A+B.BIN", &out), 0) << out;
    ASSERT_EQ(CardTool("put 0 " + Q(HostFile(mixed)) + " " + Q(mixedName), &out), 0) << out;
    ASSERT_EQ(Mtools("mdir", "-a ::/", &out), 0) << out;
    EXPECT_NE(out.find("A_B~1    BIN"), std::string::npos) << out;
    EXPECT_NE(out.find("A+B.BIN"), std::string::npos) << out;
    EXPECT_NE(out.find("X_1__Y~1 DAT"), std::string::npos) << out;
    EXPECT_NE(out.find(mixedName), std::string::npos) << out;
    EXPECT_EQ(MType("::/A+B.BIN"), plus);
    EXPECT_EQ(MType("::/A_B~1.BIN"), plus);
    EXPECT_EQ(MType("::/X_1__Y~1.DAT"), mixed); // mtools reads [ ] in a name as a pattern
    EXPECT_EQ(Get("a+b.bin"), plus);
    ExpectFsckClean("after puts of reserved characters");
}

TEST_F(CardNames, NamesBeyondTheBasicMultilingualPlane) {
    // mtools writes only 16-bit characters: its long name "fish-XX.bin" gets U+1F41F in
    // place of "XX" (characters 6 and 7, at the start of the entry's second run).
    std::vector<u8> theirs = Pattern(9000, 12), ours = Pattern(4000, 13);
    MCopy(theirs, "::/fish-XX.bin");
    std::vector<u8> image = ReadFile(image_);
    size_t at = FindUnits(image, {'X', 'X', '.', 'b', 'i', 'n'});
    ASSERT_NE(at, std::string::npos);
    fattest::Put16(image, at, 0xD83D);
    fattest::Put16(image, at + 2, 0xDC1F);
    WriteFile(image_, image);

    std::string out;
    ASSERT_EQ(CardTool("ls", &out), 0) << out;
    EXPECT_NE(out.find("\"Fish-" + kFish + ".bin\""), std::string::npos) << out;
    EXPECT_EQ(Get("fish-" + kFish + ".bin"), theirs);
    ASSERT_EQ(CardTool("mv " + Q("FISH-" + kFish + ".BIN") + " " + Q("trout-" + kFish + ".bin"), &out), 0) << out;
    ASSERT_EQ(CardTool("ls", &out), 0) << out;
    EXPECT_NE(out.find("\"Trout-" + kFish + ".bin\""), std::string::npos) << out;
    EXPECT_EQ(Get("trout-" + kFish + ".bin"), theirs);

    // A put stores the pair, not its low half.
    ASSERT_EQ(CardTool("put 0 " + Q(HostFile(ours)) + " " + Q("fish-" + kFish + ".bin"), &out), 0) << out;
    image = ReadFile(image_);
    // Characters 6 to 11 of "fish-<U+1F41F>.bin" lie together in its long-name entry.
    EXPECT_NE(FindUnits(image, {0xD83D, 0xDC1F, '.', 'b', 'i', 'n'}), std::string::npos);
    EXPECT_EQ(FindUnits(image, {0xF41F, '.', 'b', 'i', 'n'}), std::string::npos);
    EXPECT_EQ(MType("::/FISH-_~1.BIN"), ours);
    EXPECT_EQ(Get("fish-" + kFish + ".bin"), ours);
    ExpectFsckClean("after a put beyond the BMP");

    // Half a pair is no name for a new file, but a file that has one (written elsewhere)
    // lists with the unit in its three-byte form, and that name fetches it.
    EXPECT_NE(CardTool("put 0 " + Q(HostFile(ours)) + " " + Q("half-\xED\xA0\xBD.bin"), &out), 0) << out;
    std::vector<u8> half = Pattern(600, 14);
    MCopy(half, "::/half-XY.bin");
    image = ReadFile(image_);
    at = FindUnits(image, {'X', 'Y', '.', 'b', 'i', 'n'});
    ASSERT_NE(at, std::string::npos);
    fattest::Put16(image, at, 0xD83D);
    WriteFile(image_, image);
    ASSERT_EQ(CardTool("ls", &out), 0) << out;
    EXPECT_NE(out.find("\"Half-\xED\xA0\xBDY.bin\""), std::string::npos) << out;
    EXPECT_EQ(Get("half-\xED\xA0\xBDy.bin"), half);
    ASSERT_EQ(CardTool("rm " + Q("HALF-\xED\xA0\xBDY.BIN"), &out), 0) << out;
    ASSERT_EQ(CardTool("rm " + Q("trout-" + kFish + ".bin"), &out), 0) << out;
    ASSERT_EQ(CardTool("rm " + Q("fish-" + kFish + ".bin"), &out), 0) << out;
    ASSERT_EQ(CardTool("ls", &out), 0) << out;
    EXPECT_EQ(out.find("size="), std::string::npos) << out;
    ExpectFsckClean("after erasing both");
}

} // namespace

} // namespace cards_names_e2e_test
