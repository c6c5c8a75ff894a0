// Preloaded into a program (LD_PRELOAD) to make its flushes as slow as a
// slow stick makes them: fsync and fdatasync of a file or folder whose path
// holds SLOW_FLUSH_MATCH wait SLOW_FLUSH_MS milliseconds (500 unless told)
// first, the first SLOW_FLUSH_COUNT of them in each process (all unless
// told). Without SLOW_FLUSH_MATCH nothing is slowed.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <unistd.h>

namespace {

std::atomic<int> slowed{0};

void WaitAsAStick(int fd)
{
    const char* match = std::getenv("SLOW_FLUSH_MATCH");
    if (!match || !*match)
        return;
    char link[64], path[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, path, sizeof path - 1);
    if (n <= 0)
        return;
    path[n] = '\0';
    if (!std::strstr(path, match))
        return;
    const char* count = std::getenv("SLOW_FLUSH_COUNT");
    if (count && slowed.fetch_add(1) >= std::atoi(count))
        return;
    const char* ms = std::getenv("SLOW_FLUSH_MS");
    const long wait = ms ? std::atol(ms) : 500;
    timespec left{wait / 1000, (wait % 1000) * 1000000L};
    while (::nanosleep(&left, &left) != 0) {
    }
}

using Flush = int (*)(int);

int Flushed(const char* name, int fd)
{
    WaitAsAStick(fd);
    const auto real = reinterpret_cast<Flush>(::dlsym(RTLD_NEXT, name));
    return real ? real(fd) : 0;
}

} // namespace

extern "C" int fsync(int fd)
{
    return Flushed("fsync", fd);
}

extern "C" int fdatasync(int fd)
{
    return Flushed("fdatasync", fd);
}
