/*
 * Writes the bytes into a hidden, uniquely named file in the target's folder, forces them to disk,
 * gives the file the target's permissions, closes it, renames it over the target, and finally
 * syncs the folder. Any failure before that removes the temporary and returns the errno as a
 * Failure with its strerror text.
 */
#include "AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

AtomicFile::Result failed(int error)
{
    AtomicFile::Result r;
    // Out of space, file too large and quota exceeded all count as a full disk; every other errno
    // is Other.
    r.failure = (error == ENOSPC || error == EFBIG || error == EDQUOT) ? AtomicFile::Failure::DiskFull
                                                                       : AtomicFile::Failure::Other;
    r.detail = std::strerror(error);
    return r;
}

std::string folderOf(const std::string &path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    // "/a" gives "/", a bare "a" gives ".", and "/x/a" gives "/x".
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string &path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool writeAll(int fd, const std::uint8_t *data, std::size_t size, int &error)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return false;
        }
        // A write that takes no bytes would make this loop forever, so it is reported as a full
        // disk.
        if (n == 0) {
            error = ENOSPC;
            return false;
        }
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

} // namespace

AtomicFile::Result AtomicFile::Write(const std::string &path, const std::uint8_t *data, std::size_t size)
{
    const std::string folder = folderOf(path);
    // Hidden, and named after the target, so a stray one left by a kill is
    // recognisable; mkstemp makes it unique to this writer.
    std::string temporary = folder + "/." + nameOf(path) + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return failed(errno);
    int error = 0;
    bool ok = writeAll(fd, data, size, error);
    if (ok && ::fsync(fd) != 0) {
        error = errno;
        ok = false;
    }
    // The new file keeps the earlier file's permissions, else those of a
    // file created normally (mkstemp's are owner-only).
    if (ok) {
        struct stat earlier;
        mode_t mode = 0;
        if (::stat(path.c_str(), &earlier) == 0) {
            mode = earlier.st_mode & 07777;
        } else {
            // umask can only be read by setting it, so it is set to 0 and put straight back.
            const mode_t mask = ::umask(0);
            ::umask(mask);
            mode = 0666 & ~mask;
        }
        ::fchmod(fd, mode);
    }
    // Close errors are checked too, but an earlier error is kept as the one reported.
    if (::close(fd) != 0 && ok) {
        error = errno;
        ok = false;
    }
    // The temporary lies in the target's own folder, so the rename stays on one file system and
    // replaces the target in a single step.
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
        error = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return failed(error);
    }
    // The rename itself reaches the disk with the folder.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}
