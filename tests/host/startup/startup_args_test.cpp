/*
 * Tests how the command line becomes test modes and emulator options, and how the names of the
 * .dat, .ini and .fl0 files follow from the executable's path. ParseEmulatorOptions separates
 * options from plain words, and TestModesFromArguments turns such words into mode numbers. The
 * option cases reuse one options object and one error string, so values left by an earlier parse
 * would show up in a later check. The file name cases set the process-wide executable path before
 * asking for the names, and the last one also changes PATH.
 */
#include "host/startup/executable_name.h"
#include "host/startup/startup.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(StartupArgs, TestWordsAreWholeArguments) {
    using Modes = std::vector<u32>;
    // Modes come out in ascending order and once each, whatever the order or repetition of the
    // words: LCDTEST, TEST, LCDTEST gives 1, 2. A word counts only when it is the whole argument
    // and in capitals.
    const struct {
        std::vector<std::string> words;
        Modes modes;
    } cases[] = {
        {{}, {}},
        {{"TEST"}, {1}},
        {{"LCDTEST"}, {2}},      // no longer also "TEST"
        {{"TUNINGTEST"}, {3}},
        {{"TUNINGTEST", "TEST"}, {1, 3}}, // word order: the last call decides
        {{"LCDTEST", "TEST", "LCDTEST"}, {1, 2}},
        {{"test"}, {}},
        {{"TESTS"}, {}},
        {{"/home/TEST/unit"}, {}},
        {{"xLCDTEST"}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(TestModesFromArguments(c.words), c.modes);
}

TEST(StartupArgs, Options) {
    tEmulatorOptions o;
    std::string error;
    // The program's own path holds TEST as a folder, yet only LCDTEST may end up among the words.
    const char* plain[] = {"/opt/TEST/fishfinder", "LCDTEST"};
    ASSERT_TRUE(ParseEmulatorOptions(2, plain, o, error));
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.words, std::vector<std::string>{"LCDTEST"});

    // The first TEST is used up as the value of --script, so only the second counts as a word. The
    // list is also replaced on each parse: LCDTEST from the line before is gone.
    const char* headless[] = {"ff", "--headless", "--script", "TEST", "--virtual-time", "TEST"};
    ASSERT_TRUE(ParseEmulatorOptions(6, headless, o, error));
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.virtualTime);
    EXPECT_EQ(o.script, "TEST"); // an option's value is no test word
    EXPECT_EQ(o.words, std::vector<std::string>{"TEST"});

    // Help is asked for whatever else is on the line.
    for (const char* help : {"--help", "-h"}) {
        // This line would fail without the help option, since --headless lacks its script.
        const char* argv[] = {"ff", "LCDTEST", help, "--headless"};
        ASSERT_TRUE(ParseEmulatorOptions(4, argv, o, error)) << help << ": " << error;
        EXPECT_TRUE(o.help) << help;
    }
    ASSERT_TRUE(ParseEmulatorOptions(2, plain, o, error));
    EXPECT_FALSE(o.help);

    // 4294967295 is the largest value a u32 holds and must still be accepted.
    const char* seeded[] = {"ff", "--headless", "--script", "s", "--seed", "4294967295"};
    ASSERT_TRUE(ParseEmulatorOptions(6, seeded, o, error)) << error;
    EXPECT_TRUE(o.seeded);
    EXPECT_EQ(o.seed, 4294967295u);
    // Seed 0 is a real seed, so the separate seeded flag is what tells it from no seed at all. The
    // value may also be joined to the option with an equals sign.
    const char* seededEquals[] = {"ff", "--seed=0", "--headless", "--script", "s"};
    ASSERT_TRUE(ParseEmulatorOptions(5, seededEquals, o, error)) << error;
    EXPECT_TRUE(o.seeded);
    EXPECT_EQ(o.seed, 0u);
    ASSERT_TRUE(ParseEmulatorOptions(2, plain, o, error));
    EXPECT_FALSE(o.seeded);

    // --version answers as --help does, whatever else the line holds.
    const char* version[] = {"ff", "foo", "--version", "--bogus"};
    // Both the unknown word before --version and the unknown option after it would be refused on
    // their own.
    ASSERT_TRUE(ParseEmulatorOptions(4, version, o, error)) << error;
    EXPECT_TRUE(o.version);
    ASSERT_TRUE(ParseEmulatorOptions(2, plain, o, error));
    EXPECT_FALSE(o.version);

    // A lone dash is kept as the script's name and is not taken for an option.
    const char* stdinScript[] = {"ff", "--headless", "--script=-"};
    ASSERT_TRUE(ParseEmulatorOptions(3, stdinScript, o, error));
    EXPECT_EQ(o.script, "-");

    // Options that depend on each other are refused in both directions, --headless without
    // --script and --script without --headless. For the seed, 4294967296 is one past the u32 range
    // and must not wrap to 0, and "12ab" must not pass as 12. An empty value is quoted in the
    // message, while a missing one gets the shorter text.
    const struct {
        std::vector<const char*> argv;
        const char* error;
    } bad[] = {
        {{"ff", "--bogus"}, "unknown option --bogus"},
        {{"ff", "--headless"}, "--headless needs --script FILE"},
        {{"ff", "--headless", "--script"}, "--script needs a file name"},
        {{"ff", "--script", "a.txt"}, "--script needs --headless"},
        {{"ff", "--virtual-time"}, "--virtual-time needs --headless"},
        {{"ff", "--seed", "7"}, "--seed needs --headless"},
        {{"ff", "--headless", "--script", "s", "--seed"}, "--seed needs a number"},
        {{"ff", "--headless", "--script", "s", "--seed", "4294967296"},
         "--seed needs a number from 0 to 4294967295, not '4294967296'"},
        {{"ff", "--headless", "--script", "s", "--seed=-1"}, "--seed needs a number from 0 to 4294967295, not '-1'"},
        {{"ff", "--headless", "--script", "s", "--seed", "12ab"},
         "--seed needs a number from 0 to 4294967295, not '12ab'"},
        {{"ff", "--headless", "--script", "s", "--seed", ""}, "--seed needs a number from 0 to 4294967295, not ''"},
    };
    for (const auto& b : bad) {
        EXPECT_FALSE(ParseEmulatorOptions(int(b.argv.size()), b.argv.data(), o, error));
        EXPECT_EQ(error, b.error);
        EXPECT_EQ(o.unknownWord, "");
    }

    // A word that is no test word (in capitals) is refused, not ignored.
    for (std::vector<const char*> argv : std::vector<std::vector<const char*>>{
             {"ff", "test"}, {"ff", "help"}, {"ff", "foo"}, {"ff", "TEST", "Lcdtest"}, {"ff", "TESTS", "TEST"}}) {
        // The expected word is the first one that is not TEST. The third entry is read only when
        // the second is TEST, which happens only in the line that has three entries.
        const std::string word = argv[1] == std::string("TEST") ? argv[2] : argv[1];
        EXPECT_FALSE(ParseEmulatorOptions(int(argv.size()), argv.data(), o, error)) << word;
        EXPECT_EQ(o.unknownWord, word);
        EXPECT_EQ(error, "unknown word '" + word +
                             "': the words are TEST, LCDTEST and TUNINGTEST, in capitals ('--help' lists the options)");
    }
}

TEST(StartupArgs, HostFileNamesBesideTheExecutable) {
    SetExecutablePath("/opt/v1.2/Fishfinder.x86.bin");
    tHostFileNames n = HostFileNames();
    EXPECT_EQ(n.dat, "/opt/v1.2/Fishfinder.x86.dat"); // only the base name's extension goes
    EXPECT_EQ(n.ini, "/opt/v1.2/Fishfinder.x86.ini");
    EXPECT_EQ(n.fl0, "/opt/v1.2/Fishfinder.x86.fl0");

    SetExecutablePath("/srv/unit.d/fishfinder");
    EXPECT_EQ(HostFileNames().ini, "/srv/unit.d/fishfinder.ini");

    // The folder is never created, so the names must come from the path's text alone.
    std::string longFolder = "/tmp/" + std::string(300, 'f');
    SetExecutablePath((longFolder + "/FF210.exe").c_str());
    EXPECT_EQ(HostFileNames().dat, longFolder + "/FF210.dat"); // no 256-byte limit

    // A name started without a folder was found through PATH.
    const tTempFolder folder("ff_path_");
    const std::string& dir = folder.Path();
    // An empty file will do, since it is looked up and not run. The mode set below makes it
    // executable, as a program found through PATH has to be.
    std::string exe = dir + "/ffpathunit";
    FILE* f = std::fopen(exe.c_str(), "w");
    ASSERT_TRUE(f);
    std::fclose(f);
    chmod(exe.c_str(), 0755);
    // Copied into a string because the pointer from getenv may not survive the setenv below.
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The first entry does not exist, so the search has to go on to the second to find the file.
    setenv("PATH", ("/nonexistent:" + dir).c_str(), 1);
    SetExecutablePath("ffpathunit");
    EXPECT_EQ(HostFileNames().fl0, dir + "/ffpathunit.fl0");
    // PATH belongs to the whole process, so it is put back for later tests. The check above is an
    // EXPECT, which lets this line run even when it fails.
    setenv("PATH", oldPath.c_str(), 1);
}

} // namespace
