#pragma once

#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>

/**
 * Watches a FIFO while the code under test runs. Whenever someone has it
 * open for reading, the FIFO is opened from the writing side and closed at
 * once: the reader is released with an end of file and the watch notes it.
 * After a grace time it is also opened from the reading side now and then,
 * for a writer stuck waiting. A test so fails instead of hanging, however
 * slowly the machine runs, and asks opened() afterwards.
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
            while (!m_done) {
                // Only succeeds while a reader has the FIFO open.
                const int writer = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK);
                if (writer >= 0) {
                    m_opened = true;
                    ::close(writer);
                }
                if (std::chrono::steady_clock::now() > deadline) {
                    const int reader = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK);
                    if (reader >= 0) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(20));
                        ::close(reader);
                    }
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    }
    ~FifoRelease() { finish(); }
    FifoRelease(const FifoRelease &) = delete;
    FifoRelease &operator=(const FifoRelease &) = delete;

    /** Ends the watch; true when the code under test opened the FIFO to
     *  read it. */
    bool finish()
    {
        m_done = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_opened;
    }

private:
    std::string m_path;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_opened{false};
    std::thread m_thread;
};
