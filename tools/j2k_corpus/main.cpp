// j2k_corpus OUT_DIR [--bench [--small]]: writes the deterministic source images of the
// committed table (commands.txt; with --bench the benchmarks' large streams,
// bench_commands.txt, an eighth as wide and high with --small, for the benchmarks' smoke
// runs) and encodes each with opj_compress into OUT_DIR/<name>. OUT_DIR/index.txt lists the
// streams made, one name a line. A bad_* row may be refused by opj_compress (it is
// then left out); any other failure fails the maker.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "corpus_table.h"
#include "image_files.h"
#include "stream_rewrite.h"

extern char** environ;

namespace {

// Runs argv without a shell; true when it exits with 0. Its output goes to logPath.
bool Run(const std::vector<std::string>& args, const std::string& logPath) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The row's rewrites, applied to the stream at `path` in place.
bool Rewrite(const tCorpusRow& row, const std::string& path) {
    if (row.rewrites.empty()) return true;
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    in.close();
    std::string error;
    for (const std::string& rewrite : row.rewrites)
        if (!RewriteStream(bytes, rewrite, error)) {
            std::fprintf(stderr, "j2k_corpus: %s: %s\n", row.name.c_str(), error.c_str());
            std::remove(path.c_str());
            return false;
        }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

bool MakeRow(tCorpusRow& row, const std::string& outDir) {
    const std::string stem = row.name.substr(0, row.name.size() - 4);
    std::string source = outDir + "/" + stem;
    bool written = false;
    SynthesiseSamples(row.image, CorpusRowSeed(row.name));
    if (row.format == "png") {
        source += ".png";
        written = WritePng(source, row.image);
    } else if (row.format == "pnm") {
        source += row.image.components == 1 ? ".pgm" : ".ppm";
        written = WritePnm(source, row.image);
    } else {
        source += ".raw";
        written = WriteRaw(source, row.image);
    }
    if (!written) {
        std::fprintf(stderr, "j2k_corpus: %s: cannot write the source %s\n", row.name.c_str(), source.c_str());
        std::remove(source.c_str());
        return false;
    }
    const std::string output = outDir + "/" + row.name;
    std::remove(output.c_str());
    std::vector<std::string> args = {"opj_compress", "-i", source, "-o", output};
    if (row.format == "raw") {
        args.push_back("-F");
        args.push_back(row.rawSpec);
    }
    args.insert(args.end(), row.options.begin(), row.options.end());
    const std::string log = outDir + "/" + stem + ".log";
    const bool encoded = Run(args, log);
    std::remove(source.c_str());
    if (!encoded || ::access(output.c_str(), R_OK) != 0) {
        std::remove(output.c_str());
        if (!row.name.starts_with("bad_")) {
            std::fprintf(stderr, "j2k_corpus: %s: opj_compress failed:\n%s\n", row.name.c_str(), Slurp(log).c_str());
            std::remove(log.c_str());
            return false;
        }
        std::remove(log.c_str());
        return true; // refused at encoding: nothing to list
    }
    std::remove(log.c_str());
    return Rewrite(row, output);
}

} // namespace

int main(int argc, char** argv) {
    std::string outDir;
    bool bench = false;
    bool small = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--bench") bench = true;
        else if (arg == "--small") small = true;
        else if (outDir.empty()) outDir = arg;
        else outDir.clear(), i = argc;
    }
    if (outDir.empty() || (small && !bench)) {
        std::fprintf(stderr, "usage: j2k_corpus OUT_DIR [--bench [--small]]\n");
        return 2;
    }
    ::mkdir(outDir.c_str(), 0755);
    std::vector<tCorpusRow> rows;
    std::string error;
    const std::string tables = J2K_CORPUS_TABLES;
    if (!ReadCorpusTable(tables + (bench ? "/bench_commands.txt" : "/commands.txt"), rows, error)) {
        std::fprintf(stderr, "j2k_corpus: %s\n", error.c_str());
        return 1;
    }
    if (small) {
        for (tCorpusRow& row : rows) {
            row.image.width = std::max(1, row.image.width / 8);
            row.image.height = std::max(1, row.image.height / 8);
        }
    }
    std::string index;
    for (tCorpusRow& row : rows) {
        if (!MakeRow(row, outDir)) return 1;
        if (::access((outDir + "/" + row.name).c_str(), R_OK) == 0) index += row.name + "\n";
    }
    // The index is written last, so its presence means a complete corpus.
    const std::string indexPath = outDir + "/index.txt";
    std::ofstream out(indexPath + ".part", std::ios::trunc);
    out << index;
    out.close();
    if (!out || std::rename((indexPath + ".part").c_str(), indexPath.c_str()) != 0) {
        std::fprintf(stderr, "j2k_corpus: cannot write %s\n", indexPath.c_str());
        return 1;
    }
    return 0;
}
