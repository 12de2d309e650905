/*
 * Reads and rewrites a category folder's face file as a whole. Read goes through RegularFile with
 * a size cap and treats a missing or empty file as empty text; Find and Record both start from it.
 * Record builds the new text with FacePlaces, writes it to a fresh temporary beside the target,
 * copies the old mode, syncs, and renames it over the target, removing the temporary on any
 * failure.
 */
#include "FaceFile.h"

#include "FacePlaces.h"
#include "ImageStatus.h"
#include "RegularFile.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Loops because write may store only part of the text; an interrupted call is retried, and any
// other failure or a zero count gives false.
bool writeAll(int fd, const std::string &text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

// A link to a face file elsewhere is followed, so the file it names gets
// the new text and the link stays; any other name is written as it is.
std::string writtenPath(const std::string &path)
{
    struct stat info = {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return path;
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr)
        return path;
    return resolved;
}

// For example "faces.txt" gives ".", "/faces.txt" gives "/" and "/a/faces.txt" gives "/a".
std::string folderOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

bool FaceFile::Read(const std::string &path, std::string &text)
{
    text.clear();
    std::vector<std::uint8_t> bytes;
    const ImageStatus status = RegularFile::read(path, kMaxBytes, bytes);
    if (!status) {
        // A file not there yet, or an empty one, is a file without entries.
        return status.message == ImageMessages::kNotFound || status.message == ImageMessages::kEmpty;
    }
    text.assign(bytes.begin(), bytes.end());
    return true;
}

std::optional<FaceRect> FaceFile::Find(const std::string &path, int number)
{
    std::string text;
    if (!Read(path, text))
        return std::nullopt;
    return FacePlaces::Find(text, number);
}

bool FaceFile::Record(const std::string &path, int number, const FaceRect &place)
{
    std::string old;
    if (!Read(path, old))
        return false;
    // An empty old text gives a file holding just this entry; otherwise the entry is merged into
    // the old text.
    const std::string text =
        old.empty() ? FacePlaces::Format({{number, place}}) : FacePlaces::WithPlace(old, number, place);

    const std::string target = writtenPath(path);
    struct stat info = {};
    const bool existed = ::stat(target.c_str(), &info) == 0;
    // The process id and a shared counter keep concurrent writers apart; O_EXCL refuses a name
    // that already exists.
    static std::atomic<unsigned> serial{0};
    const std::string temp = folderOf(target) + "/.quenda-faces-" + std::to_string(::getpid()) + "-" +
                             std::to_string(++serial) + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    bool ok = writeAll(fd, text);
    // The old file's permissions stay with the name.
    if (ok && existed && S_ISREG(info.st_mode))
        ok = ::fchmod(fd, info.st_mode & 07777) == 0 || errno == EPERM;
    // Sync and close run even after a failure, so the descriptor is always released.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temp.c_str(), target.c_str()) == 0)
        return true;
    ::unlink(temp.c_str());
    return false;
}
