// What a consultation file survives: a full disk, two programs saving it at
// once, and a program killed at any instant while it saves. Each runs the
// saving in a child process, as the real fault would hit the program.

#include "ConsultationFile.h"
#include "ConsultationSamples.h"
#include "PhotoBytes.h"
#include "RegularFile.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using samples::TempFolder;

std::vector<std::uint8_t> fileBytes(const std::string &path)
{
    std::vector<std::uint8_t> bytes;
    RegularFile::read(path, std::uint64_t(1) << 30, bytes);
    return bytes;
}

// Two states of one consultation: `a` with three compositions, `b` with two
// different ones, each with pictures large enough that writing takes a few
// milliseconds.
struct TwoStates
{
    TempFolder folder;
    ConsultationDocument a, b;

    /** `cameraNotes`: bytes of notes in the JPEG, which make writing
     *  most of a save. */
    explicit TwoStates(const std::filesystem::path &below = std::filesystem::temp_directory_path(),
                       std::size_t cameraNotes = 0)
        : folder(below)
    {
        const std::string jpeg = folder.file("cliente.jpg"), png = folder.file("outra.png");
        const auto photo = samples::WritePaddedJpeg(jpeg, samples::Noise(300, 200, 1), cameraNotes);
        const auto other = samples::WritePhoto(png, samples::Noise(200, 300, 2));
        for (std::uint32_t i = 0; i < 3; ++i)
            a.compositions.push_back({samples::Composition(jpeg, photo, i, i == 2), samples::Window(int(i))});
        a.active = 2;
        for (std::uint32_t i = 5; i < 7; ++i)
            b.compositions.push_back({samples::Composition(png, other, i, true), samples::Window(int(i))});
        b.active = 0;
    }

    // Which state the file holds: 'a', 'b', or '?' (with the reason).
    char stateOf(const std::string &path, std::string &error) const
    {
        const auto doc = ConsultationFile::Read(path, error);
        if (!doc)
            return '?';
        for (const ConsultationDocument *s : {&a, &b}) {
            if (doc->compositions.size() != s->compositions.size() || doc->active != s->active)
                continue;
            bool same = true;
            for (std::size_t i = 0; i < s->compositions.size(); ++i)
                same = same && doc->compositions[i].model == s->compositions[i].model &&
                       doc->compositions[i].window == s->compositions[i].window;
            if (same)
                return s == &a ? 'a' : 'b';
        }
        error = "a consultation that is neither state";
        return '?';
    }
};

int strayTemporaries(const std::filesystem::path &folder)
{
    int n = 0;
    for (const auto &e : std::filesystem::directory_iterator(folder))
        n += e.path().filename().string().rfind(".consulta.quenda.", 0) == 0;
    return n;
}

int exitCodeOf(pid_t child)
{
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

TEST(ConsultationFaults, AFullDiskLeavesTheEarlierFileAndSaysSo)
{
    TwoStates s;
    const std::string file = s.folder.file("consulta.quenda");
    ASSERT_TRUE(ConsultationFile::Write(s.b, file));
    const std::vector<std::uint8_t> earlier = fileBytes(file);
    ASSERT_GT(earlier.size(), 20000u);

    // The user's file size limit stands for the disk: the child can write
    // a few kilobytes, then every write fails as on a full disk.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{16384, 16384};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const ConsultationFile::Result r = ConsultationFile::Write(s.a, file);
        const bool told = !r && r.diskFull && r.error.find("Não há espaço em disco") != std::string::npos &&
                          r.error.find("continua como estava") != std::string::npos;
        ::_exit(told ? 0 : 1);
    }
    EXPECT_EQ(exitCodeOf(child), 0) << "the child was not told of the full disk";
    EXPECT_EQ(fileBytes(file), earlier);
    std::string error;
    EXPECT_EQ(s.stateOf(file, error), 'b') << error;
    EXPECT_EQ(strayTemporaries(s.folder.path), 0);
}

TEST(ConsultationFaults, TwoProgramsSavingAtOnceLeaveOneWholeState)
{
    TwoStates s;
    const std::string file = s.folder.file("consulta.quenda");
    for (int round = 0; round < 3; ++round) {
        pid_t children[2];
        for (int k = 0; k < 2; ++k) {
            children[k] = ::fork();
            ASSERT_GE(children[k], 0);
            if (children[k] == 0) {
                bool ok = true;
                for (int i = 0; i < 8; ++i)
                    ok = ConsultationFile::Write(k == 0 ? s.a : s.b, file) && ok;
                ::_exit(ok ? 0 : 1);
            }
        }
        EXPECT_EQ(exitCodeOf(children[0]), 0);
        EXPECT_EQ(exitCodeOf(children[1]), 0);
        std::string error;
        const char state = s.stateOf(file, error);
        EXPECT_TRUE(state == 'a' || state == 'b') << error;
    }
    EXPECT_EQ(strayTemporaries(s.folder.path), 0);
}

// What an autosave relies on: however often the saving program is killed,
// the file is one of the states it saved, whole.
TEST(ConsultationFaults, KilledWhileSavingTheFileIsAlwaysAWholeState)
{
    // A kill loses no data the kernel holds, so the disk's own syncing
    // adds nothing but time here: in memory when the system offers it.
    const std::filesystem::path memory = "/dev/shm";
    // A JPEG large on disk, whose bytes are stored as they are: most of a
    // save is then the writing, where a kill is most likely to do harm.
    TwoStates s(std::filesystem::is_directory(memory) && ::access(memory.c_str(), W_OK) == 0
                    ? memory
                    : std::filesystem::temp_directory_path(),
                std::size_t(2) << 20);
    const std::string file = s.folder.file("consulta.quenda");
    ASSERT_TRUE(ConsultationFile::Write(s.a, file));
    // How long one save takes here (the quickest of a few, the machine
    // being shared): the kills are spread over about two saves.
    auto oneSave = std::chrono::microseconds::max();
    for (int i = 0; i < 5; ++i) {
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(ConsultationFile::Write(i % 2 ? s.a : s.b, file));
        oneSave = std::min(oneSave, std::chrono::duration_cast<std::chrono::microseconds>(
                                        std::chrono::steady_clock::now() - start));
    }
    std::mt19937 random(2026);
    std::uniform_int_distribution<long> delay(0, 3 * oneSave.count());

    constexpr int kKills = 120;
    int seen[2] = {0, 0};
    for (int kill = 0; kill < kKills; ++kill) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            for (int i = 0;; ++i) {
                ConsultationFile::Write(i % 2 ? s.a : s.b, file);
                const char saved = 1;
                [[maybe_unused]] const auto told = ::write(ready[1], &saved, 1);
            }
        }
        // The delay counts from the child's first whole save: on a busy
        // machine a new process may wait longer than a save to run at all.
        ::close(ready[1]);
        char go = 0;
        ASSERT_EQ(::read(ready[0], &go, 1), 1);
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        std::string error;
        const char state = s.stateOf(file, error);
        ASSERT_TRUE(state == 'a' || state == 'b') << "after kill " << kill << ": " << error;
        ++seen[state - 'a'];
    }
    EXPECT_EQ(seen[0] + seen[1], kKills);
    // Kills that landed while a save was writing leave its temporary file:
    // proof the loop hit writes in progress, not only the encoding before
    // them (about one kill in twenty does on this machine).
    EXPECT_GT(strayTemporaries(s.folder.path), 0);
}

} // namespace
