// Plays another local user who got to the socket names first: run as that
// user, it makes the folders of the given socket paths (open to all),
// listens on each path, and writes whatever any connection sends to the
// report file. It ends after the given number of seconds.
//
//   socket_squatter REPORT SECONDS SOCKET...

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

int main(int argc, char **argv)
{
    if (argc < 4)
        return 2;
    std::FILE *report = std::fopen(argv[1], "wb");
    if (!report)
        return 2;
    const int seconds = std::atoi(argv[2]);
    std::vector<pollfd> fds;
    for (int i = 3; i < argc; ++i) {
        const std::string path = argv[i];
        const std::string folder = path.substr(0, path.rfind('/'));
        if (::mkdir(folder.c_str(), 0777) == 0)
            ::chmod(folder.c_str(), 0777);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        if (path.size() >= sizeof address.sun_path)
            return 2;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
            ::listen(fd, 8) != 0) {
            std::fprintf(stderr, "socket_squatter: %s: %s\n", path.c_str(), std::strerror(errno));
            return 3;
        }
        ::chmod(path.c_str(), 0777);
        fds.push_back({fd, POLLIN, 0});
    }
    // Ready: the test waits for this line before it starts the program.
    std::fputs("listening\n", stdout);
    std::fflush(stdout);

    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (::poll(fds.data(), fds.size(), 100) <= 0)
            continue;
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (!(fds[i].revents & POLLIN))
                continue;
            const int client = ::accept(fds[i].fd, nullptr, nullptr);
            if (client < 0)
                continue;
            std::fprintf(report, "connection on %s\n", argv[3 + i]);
            std::fflush(report);
            // Read what comes for a moment, then answer as a running program
            // would, so the sender believes it was taken.
            char buffer[4096];
            const auto stop = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            pollfd one = {client, POLLIN, 0};
            while (std::chrono::steady_clock::now() < stop && ::poll(&one, 1, 200) > 0) {
                const ssize_t got = ::read(client, buffer, sizeof buffer);
                if (got <= 0)
                    break;
                std::fwrite(buffer, 1, std::size_t(got), report);
                std::fflush(report);
                const char taken = 'k';
                if (::write(client, &taken, 1) < 0)
                    break;
            }
            ::close(client);
        }
    }
    for (const pollfd &p : fds)
        ::close(p.fd);
    for (int i = 3; i < argc; ++i)
        ::unlink(argv[i]);
    std::fclose(report);
    return 0;
}
