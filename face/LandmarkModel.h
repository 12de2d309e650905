#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct LandmarkDetector;
namespace dlib {
class shape_predictor;
}

/**
 * The 68-point landmark model (Debian's libdlib-data, about 100 MB on disk).
 * One per process, read once, on a thread of its own the first time it is
 * asked for, so neither start-up nor the window waits for it unless a face
 * is read before it is ready. When the file is missing or unreadable the
 * model stays off and the program keeps its older face search.
 *
 * Thread-safe: any thread may start the load or wait for it; the predictor,
 * once loaded, is only read.
 */
class LandmarkModel
{
public:
    enum class State {
        NotLoaded,
        Loading,
        Ready,
        Missing ///< the file is missing or not a model: the finer reading is off
    };

    /** The model the program uses: QUENDA_LANDMARK_MODEL from the
     *  environment, else the packaged file. */
    static LandmarkModel &Shared();
    /** Where the packaged model lies. */
    static std::string DefaultPath();

    explicit LandmarkModel(std::string path);
    ~LandmarkModel();
    LandmarkModel(const LandmarkModel &) = delete;
    LandmarkModel &operator=(const LandmarkModel &) = delete;

    const std::string &Path() const { return m_path; }
    State CurrentState() const;

    /** Starts reading the file on a thread of its own; does nothing once
     *  started. Returns at once. */
    void StartLoading();
    /** Starts the load if needed and waits for it; the predictor, or null
     *  when the model is missing. */
    const dlib::shape_predictor *Wait();

    /** The face detector that goes with the model, made on the loading
     *  thread too (its tables take most of a second to build); a thread
     *  that detects works on its own copy. Null until Wait() returns a
     *  predictor. */
    const LandmarkDetector *Detector() const;

    /** Bytes the process's resident memory grew by while the model was read
     *  (0 before, or when missing). */
    std::int64_t MemoryAdded() const;
    /** Milliseconds the read took. */
    double LoadMilliseconds() const;

    /** The process's resident memory in bytes, from /proc (0 if unknown). */
    static std::int64_t ResidentBytes();

private:
    void load();

    std::string m_path;
    mutable std::mutex m_mutex;
    std::condition_variable m_done;
    State m_state = State::NotLoaded;
    std::unique_ptr<dlib::shape_predictor> m_predictor;
    std::unique_ptr<LandmarkDetector> m_detector;
    std::thread m_thread;
    std::int64_t m_memoryAdded = 0;
    double m_milliseconds = 0;
};
