#include "LandmarkModel.h"

#include "LandmarkDetector.h"

#include <chrono>
#include <cstdlib>
#include <dlib/image_processing/shape_predictor.h>
#include <dlib/serialize.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#ifndef QUENDA_LANDMARK_MODEL
#define QUENDA_LANDMARK_MODEL "/usr/share/dlib/shape_predictor_68_face_landmarks.dat"
#endif

namespace {
// A model file is about 100 MB; a file far beyond that is not one, and
// reading it would only fill the memory.
constexpr std::int64_t kMaxModelBytes = std::int64_t(400) << 20;
} // namespace

std::string LandmarkModel::DefaultPath()
{
    return QUENDA_LANDMARK_MODEL;
}

LandmarkModel &LandmarkModel::Shared()
{
    // Never destroyed: a load still running at exit must not find its
    // object gone, and the process's end frees the memory anyway.
    static LandmarkModel *model = [] {
        const char *env = std::getenv("QUENDA_LANDMARK_MODEL");
        return new LandmarkModel((env && *env) ? std::string(env) : DefaultPath());
    }();
    return *model;
}

LandmarkModel::LandmarkModel(std::string path) : m_path(std::move(path))
{
}

LandmarkModel::~LandmarkModel()
{
    if (m_thread.joinable())
        m_thread.join();
}

LandmarkModel::State LandmarkModel::CurrentState() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_state;
}

void LandmarkModel::StartLoading()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_state != State::NotLoaded)
        return;
    m_state = State::Loading;
    m_thread = std::thread([this] { load(); });
}

const dlib::shape_predictor *LandmarkModel::Wait()
{
    StartLoading();
    std::unique_lock<std::mutex> lock(m_mutex);
    m_done.wait(lock, [this] { return m_state == State::Ready || m_state == State::Missing; });
    return m_state == State::Ready ? m_predictor.get() : nullptr;
}

const LandmarkDetector *LandmarkModel::Detector() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_state == State::Ready ? m_detector.get() : nullptr;
}

std::int64_t LandmarkModel::MemoryAdded() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_memoryAdded;
}

double LandmarkModel::LoadMilliseconds() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_milliseconds;
}

std::int64_t LandmarkModel::ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::int64_t size = 0, resident = 0;
    if (!(statm >> size >> resident))
        return 0;
    return resident * std::int64_t(sysconf(_SC_PAGESIZE));
}

void LandmarkModel::load()
{
    const auto start = std::chrono::steady_clock::now();
    const std::int64_t before = ResidentBytes();
    auto predictor = std::make_unique<dlib::shape_predictor>();
    std::unique_ptr<LandmarkDetector> detector;
    bool ok = false;
    // Only a regular file of a model's size: a FIFO or a device in its
    // place would hold the loading thread for ever.
    struct stat st
    {
    };
    if (::stat(m_path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
        st.st_size < kMaxModelBytes) {
        try {
            dlib::deserialize(m_path) >> *predictor;
            ok = predictor->num_parts() == 68;
            if (ok)
                detector = std::make_unique<LandmarkDetector>();
        } catch (const std::exception &) {
            ok = false;
        }
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const std::int64_t after = ResidentBytes();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_milliseconds = ms;
    if (ok) {
        m_predictor = std::move(predictor);
        m_detector = std::move(detector);
        m_memoryAdded = after > before ? after - before : 0;
        m_state = State::Ready;
    } else {
        m_state = State::Missing;
    }
    m_done.notify_all();
}
