// A fuzz target's inputs replayed without the fuzzing engine: each file
// named, or each file in a folder named, is handed to the target once, in
// name order. Built with the ordinary compiler into the normal and the
// sanitizer builds, so every target keeps compiling and linking against
// today's libraries and its committed corpus keeps passing its own checks
// (a target stops the process on a wrong round trip) in seconds, where a
// fuzzing session takes hours.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

namespace {
std::vector<std::filesystem::path> inputsOf(const std::filesystem::path &named)
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    if (!std::filesystem::is_directory(named, error)) {
        files.push_back(named);
        return files;
    }
    for (const auto &entry : std::filesystem::directory_iterator(named, error))
        if (entry.is_regular_file(error))
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}
} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE-OR-FOLDER...\n", argv[0]);
        return 2;
    }
    std::size_t replayed = 0;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path named(argv[i]);
        if (!std::filesystem::exists(named)) {
            std::fprintf(stderr, "%s: not found\n", argv[i]);
            return 1;
        }
        for (const std::filesystem::path &file : inputsOf(named)) {
            std::ifstream in(file, std::ios::binary);
            if (!in) {
                std::fprintf(stderr, "%s: cannot be read\n", file.c_str());
                return 1;
            }
            const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                                  std::istreambuf_iterator<char>());
            // An empty input is one the engine hands over too.
            LLVMFuzzerTestOneInput(bytes.empty() ? nullptr : bytes.data(), bytes.size());
            ++replayed;
        }
    }
    std::printf("%zu inputs replayed\n", replayed);
    return replayed > 0 ? 0 : 1;
}
