/*
 * Runs one decode job on a worker thread that is created at most once, from the constructor,
 * Start() or Take(). The worker stores the picture and status under the mutex, marks the end,
 * fires and drops the registered callbacks, then wakes every waiter blocked in Take(). A callback
 * added after the end runs at once on the adding thread. The destructor empties the callback list
 * before joining, so callbacks not yet fired by then are never made.
 */
#include "BackgroundDecode.h"

#include <exception>
#include <utility>

BackgroundDecode::BackgroundDecode(Work work, Begin begin) : m_work(std::move(work))
{
    // Started last: the members it fills are all made.
    if (begin == Begin::Now)
        Start();
}

void BackgroundDecode::Start()
{
    std::lock_guard lock(m_mutex);
    if (m_started)
        return;
    // Set under the lock, so concurrent Start() and Take() calls create only one thread.
    m_started = true;
    m_thread = std::thread(&BackgroundDecode::run, this);
}

bool BackgroundDecode::Started() const
{
    std::lock_guard lock(m_mutex);
    return m_started;
}

BackgroundDecode::~BackgroundDecode()
{
    {
        std::lock_guard lock(m_mutex);
        m_onFinished.clear();
    }
    if (m_thread.joinable())
        m_thread.join();
}

void BackgroundDecode::run()
{
    Picture24 picture;
    ImageStatus status;
    try {
        // Only this thread touches the work once started.
        status = m_work(picture);
    } catch (const std::exception &) {
        // Any std::exception from the work, such as a failed allocation, is reported as a
        // too-large picture.
        status = ImageStatus::failure(ImageMessages::kTooLarge, "out of memory");
    }
    {
        std::lock_guard lock(m_mutex);
        m_picture = std::move(picture);
        m_status = std::move(status);
        m_finished = true;
        // Under the lock, so a window that removed its call is never
        // reached; the calls only post.
        for (auto &[id, finished] : m_onFinished)
            finished();
        m_onFinished.clear();
    }
    m_ended.notify_all();
}

int BackgroundDecode::AddOnFinished(std::function<void()> finished)
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_finished) {
            m_onFinished.emplace_back(m_nextId, std::move(finished));
            return m_nextId++;
        }
    }
    finished();
    return 0;
}

void BackgroundDecode::RemoveOnFinished(int id)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_onFinished, [id](const auto &entry) { return entry.first == id; });
}

bool BackgroundDecode::Finished() const
{
    std::lock_guard lock(m_mutex);
    return m_finished;
}

ImageStatus BackgroundDecode::Take(Picture24 &out)
{
    Start();
    std::unique_lock lock(m_mutex);
    m_ended.wait(lock, [this] { return m_finished; });
    out = m_picture;
    return m_status;
}
