#pragma once

#include "ImageStatus.h"
#include "Picture24.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

/**
 * One picture made on a thread of its own (a large photo's full decode
 * while a reduced one is already shown), possibly awaited by several
 * windows. Whoever needs the picture calls Take(), which waits for it;
 * ending the object waits for the thread, so nothing it uses goes away
 * under it.
 *
 * A decode made to wait starts when Start() is called (the view has shown
 * what stands in for the picture, which the decode would otherwise slow on
 * a machine of two cores) or when someone asks for the picture.
 */
class BackgroundDecode
{
public:
    using Work = std::function<ImageStatus(Picture24 &)>;

    enum class Begin { Now, WhenStarted };

    explicit BackgroundDecode(Work work, Begin begin = Begin::Now);
    ~BackgroundDecode();
    BackgroundDecode(const BackgroundDecode &) = delete;
    BackgroundDecode &operator=(const BackgroundDecode &) = delete;

    /** `finished` is called once when the work has ended: on the worker
     *  thread (it must only post to its owner, never wait), or at once on
     *  the caller's when it has already ended (then 0 is returned). */
    int AddOnFinished(std::function<void()> finished);
    /** After this, the call registered under `id` is never made. */
    void RemoveOnFinished(int id);
    /** Starts a decode made to wait; nothing when it runs already. */
    void Start();
    bool Started() const;
    bool Finished() const;
    /** Waits for the end; the picture (shared with the other takers). */
    ImageStatus Take(Picture24 &out);

private:
    void run();

    mutable std::mutex m_mutex;
    std::condition_variable m_ended;
    Work m_work;
    bool m_started = false;
    bool m_finished = false;
    ImageStatus m_status;
    Picture24 m_picture;
    std::vector<std::pair<int, std::function<void()>>> m_onFinished;
    int m_nextId = 1;
    std::thread m_thread;
};
