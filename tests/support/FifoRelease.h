#pragma once

#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>

/**
 * Watches a FIFO while the code under test runs: if that code is still busy
 * after a grace time, it is taken to be stuck in the FIFO, which is then
 * opened from the other side, again and again, until the code returns. A
 * test so fails instead of hanging, and can ask released() afterwards.
 */
class FifoRelease
{
public:
    explicit FifoRelease(std::string path, std::chrono::milliseconds grace = std::chrono::seconds(5))
        : m_path(std::move(path))
    {
        // A released writer may write into a pipe whose reader has gone.
        std::signal(SIGPIPE, SIG_IGN);
        m_thread = std::thread([this, grace] {
            const auto deadline = std::chrono::steady_clock::now() + grace;
            while (!m_done && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            while (!m_done) {
                m_released = true;
                for (const int mode : {O_WRONLY, O_RDONLY}) {
                    const int fd = ::open(m_path.c_str(), mode | O_NONBLOCK);
                    if (fd >= 0) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(20));
                        ::close(fd);
                    }
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    }
    ~FifoRelease() { finish(); }
    FifoRelease(const FifoRelease &) = delete;
    FifoRelease &operator=(const FifoRelease &) = delete;

    /** Ends the watch; true when the code under test had to be released. */
    bool finish()
    {
        m_done = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_released;
    }

private:
    std::string m_path;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_released{false};
    std::thread m_thread;
};
