/*
 * Checks that Picture24's resize leaves the picture untouched when memory runs out, whether
 * through tryReset, which returns false, or reset, which throws bad_alloc. It also checks that a
 * successful tryReset gives black pixels, or an empty picture when a side is zero. The
 * out-of-memory case runs in a forked child that reports an Outcome as its exit status.
 */
#include "Picture24.h"

#include <gtest/gtest.h>
#include <new>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define QUENDA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUENDA_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

// What the child below reports through its exit status.
enum Outcome { Kept = 0, Grown = 1, ChangedByTry = 2, NotThrown = 3, ChangedByReset = 4 };

bool unchanged(const Picture24 &p)
{
    // A 4 x 3 picture has 12-byte rows, and both corners keep the filled colour.
    return p.width() == 4 && p.height() == 3 && p.stride() == 12 && p.pixel(0, 0) == 0x0A141Eu &&
           p.pixel(3, 2) == 0x0A141Eu;
}

} // namespace

TEST(Picture24, ResizeThatRunsOutOfMemoryLeavesThePictureAsItWas)
{
#ifdef QUENDA_ADDRESS_SANITIZER
    GTEST_SKIP() << "the address sanitizer reports a refused allocation instead of throwing";
#endif
    // In a child process under an address-space limit, so the refused
    // allocation is real and nothing else of the test run is affected.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        Picture24 p(4, 3);
        p.fill(0x0A, 0x14, 0x1E);
        // 512 MB of address space, well below the 2.7 GB the resize asks for.
        const rlimit limit{rlim_t(512) << 20, rlim_t(512) << 20};
        setrlimit(RLIMIT_AS, &limit);
        if (p.tryReset(30000, 30000)) // 2.7 GB
            _exit(Grown);
        if (!unchanged(p))
            _exit(ChangedByTry);
        try {
            p.reset(30000, 30000);
            _exit(NotThrown);
        } catch (const std::bad_alloc &) {
        }
        _exit(unchanged(p) ? Kept : ChangedByReset);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A child killed by a signal fails here instead of being read as an Outcome.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), Kept);
}

TEST(Picture24, TryResetMakesABlackPictureOrEmptiesIt)
{
    Picture24 p(2, 2);
    p.fill(0xFF, 0xFF, 0xFF);
    ASSERT_TRUE(p.tryReset(5, 2));
    EXPECT_EQ(p.width(), 5);
    // Five pixels take 15 bytes, and the row is padded to 16.
    EXPECT_EQ(p.stride(), 16);
    EXPECT_EQ(p.pixel(4, 1), 0u);
    // A zero side empties the picture rather than failing.
    ASSERT_TRUE(p.tryReset(0, 7));
    EXPECT_TRUE(p.isNull());
    EXPECT_EQ(p.height(), 0);
}
