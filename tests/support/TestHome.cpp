#include "TestHome.h"
#include "PrivateHome.h"
#include "core/modKorviGlobals.h"
#include "platform/sys/Background.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThreadPool>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <memory>
#include <mutex>
#include <pwd.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace testsupport {
namespace {
std::unique_ptr<QTemporaryDir> current;
} // namespace

QString HomeDir()
{
    return current ? current->path() : QString();
}

void EnterFreshHome(const QString& testName)
{
    QString safeName = testName;
    safeName.replace(QLatin1Char('/'), QLatin1Char('_'));
    // The system's temporary folder, taken before any test moved TMPDIR.
    static const QString systemTemp = QDir::tempPath();
    current = std::make_unique<QTemporaryDir>(systemTemp + QStringLiteral("/korvi-test-") +
                                              safeName + QStringLiteral("-XXXXXX"));
    const QString home = current->path();
    PointStoresInto(home);
    QDir::setCurrent(home);
}

void LeaveHome()
{
    QDir::setCurrent(QDir::rootPath());
    current.reset();
    // The library folder an editor of the test chose lay in the home: the
    // next test starts without one, as on a fresh computer.
    modKorvi::CfgLibraryPath.clear();
}

QString BuildDir()
{
    return QStringLiteral(KORVI_BUILD_DIR);
}

namespace {

// The first line of a file of /proc, without its line end.
QString ProcLine(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readLine()).trimmed();
}

// Where an address of a process lies: the file (or the heap, a stack)
// mapped there and the offset into it; an address nothing maps as it is.
QString PlaceIn(pid_t pid, quint64 address)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (maps.open(QIODevice::ReadOnly)) {
        // The file tells no size: read to its end.
        for (const QByteArray& line : maps.readAll().split('\n')) {
            // start-end perms offset dev inode path
            const QStringList fields = QString::fromUtf8(line).simplified().split(u' ');
            if (fields.size() < 6)
                continue;
            const QStringList range = fields[0].split(u'-');
            const quint64 start = range.value(0).toULongLong(nullptr, 16);
            const quint64 end = range.value(1).toULongLong(nullptr, 16);
            if (address >= start && address < end)
                return QFileInfo(fields[5]).fileName() + QStringLiteral("+0x") +
                       QString::number(address - start + fields[2].toULongLong(nullptr, 16), 16);
        }
    }
    return QStringLiteral("0x") + QString::number(address, 16);
}

// What each thread of a process is doing: its state, the kernel's place it
// waits in and the system call it is in (a futex names the lock's address),
// with the code the call came from.
std::string ThreadsOf(pid_t pid)
{
    std::string seen;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString& tid : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString task = tasks + u'/' + tid + u'/';
        const QString stat = ProcLine(task + QStringLiteral("stat"));
        const QString state = stat.mid(stat.lastIndexOf(u')') + 2, 1);
        // number, six arguments, stack pointer, program counter
        const QStringList call = ProcLine(task + QStringLiteral("syscall")).split(u' ');
        QString where = call.value(0);
        if (call.size() >= 9)
            where += QStringLiteral(" (%1 at %2, %3) from %4")
                         .arg(call[1], PlaceIn(pid, call[1].toULongLong(nullptr, 16)), call[2],
                              PlaceIn(pid, call[8].toULongLong(nullptr, 16)));
        seen += QStringLiteral("\n  thread %1 \"%2\": state %3, waits in %4, system call %5")
                    .arg(tid, ProcLine(task + QStringLiteral("comm")), state,
                         ProcLine(task + QStringLiteral("wchan")), where)
                    .toStdString();
    }
    return seen;
}

// Before a fork: the program's kept workers finish the work they are at,
// and the painter's helper threads (Qt's global pool, which parallel fills
// use) end, so that the child starts its own. Only the forking thread comes
// along into the child: a lock a worker held at the fork (as one lets go of
// a closed album's photos) would be held there for ever, and a pool that
// names threads that did not come along waits for them for ever as the
// child paints a progress bar. A worker that stays at its work (one that
// waits for this thread) is waited for a while only: the wait for the child
// is bounded as well.
void QuietThreads()
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (sys::WorkersAtWork() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    QThreadPool::globalInstance()->waitForDone();
}

// Waits for child to end, and takes its wait status: false where it was lost,
// or where it did not end in time (a lock another thread held at the fork,
// a thread that did not come along): then it is killed, and the test fails
// with what its threads were waiting in.
bool WaitForChild(pid_t child, int& status, const char* what)
{
    // Far more than any part run in a child takes, however loaded the machine.
    constexpr auto kMost = std::chrono::seconds(120);
    const auto deadline = std::chrono::steady_clock::now() + kMost;
    for (;;) {
        const pid_t ended = ::waitpid(child, &status, WNOHANG);
        if (ended == child)
            return true;
        if (ended < 0) {
            ADD_FAILURE() << "lost the child process " << what;
            return false;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const std::string threads = ThreadsOf(child);
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    ADD_FAILURE() << "the child process " << what << " did not end within "
                  << std::chrono::duration_cast<std::chrono::seconds>(kMost).count()
                  << " s and was killed; its threads:" << threads;
    return false;
}

} // namespace

void AsUnprivilegedUser(const std::function<void()>& body)
{
    if (::geteuid() != 0) {
        body();
        return;
    }
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr) << "no user nobody to run as";
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    const QString home = HomeDir();
    ASSERT_EQ(::lchown(QFile::encodeName(home).constData(), uid, gid), 0);
    QDirIterator it(home, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        ASSERT_EQ(::lchown(QFile::encodeName(it.next()).constData(), uid, gid), 0);
    std::fflush(nullptr);
    QuietThreads();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0 ||
            ::setresuid(uid, uid, uid) != 0) {
            std::fprintf(stderr, "cannot become the user nobody\n");
            std::_Exit(2);
        }
        body();
        std::fflush(nullptr);
        std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    if (!WaitForChild(child, status, "run as the user nobody"))
        return;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the part run as the user nobody failed (wait status " << status << ")";
}

namespace {

bool WriteProcFile(const char* path, const std::string& text)
{
    FILE* file = std::fopen(path, "w");
    if (!file)
        return false;
    const bool written = std::fputs(text.c_str(), file) >= 0;
    return std::fclose(file) == 0 && written;
}

// A mount namespace for the calling process: one of a user namespace of its
// own (as "unshare -rm" makes), or, for the superuser, a plain one whose
// mounts are kept from the rest of the system (as "unshare -m" does).
bool EnterOwnMountNamespace()
{
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0) {
        return WriteProcFile("/proc/self/setgroups", "deny") &&
               WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
               WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
    }
    return uid == 0 && ::unshare(CLONE_NEWNS) == 0 &&
           ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

} // namespace

bool InChildProcess(const std::function<bool()>& enter, const std::function<void()>& body)
{
    constexpr int kRefused = 77;
    std::fflush(nullptr);
    QuietThreads();
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        if (!enter())
            std::_Exit(kRefused);
        body();
        std::fflush(nullptr);
        std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    if (!WaitForChild(child, status, "running a part of the test"))
        return true;
    if (WIFEXITED(status) && WEXITSTATUS(status) == kRefused)
        return false;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the part run in a child process failed (wait status " << status << ")";
    return true;
}

bool WithOwnMounts(const std::function<bool()>& mounts, const std::function<void()>& body)
{
    return InChildProcess([&] { return EnterOwnMountNamespace() && mounts(); }, body);
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool KilledOnTheWay(const std::function<void()>& body)
{
    std::fflush(nullptr);
    QuietThreads();
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        body();
        std::_Exit(0);
    }
    int status = 0;
    return WaitForChild(child, status, "to be killed on the way") && WIFSIGNALED(status) &&
           WTERMSIG(status) == SIGKILL;
}

namespace {

bool CapabilityCall(long call, __user_cap_data_struct* data)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(call, &header, data) == 0;
}

// Every kept worker waiting for work takes the rights given: the program
// reads aside on them, and rights bind thread by thread. Each takes one turn,
// held until all have taken theirs, so that none takes two.
void GiveWaitingWorkers(const __user_cap_data_struct (&rights)[2])
{
    struct Turns {
        std::mutex mutex;
        std::condition_variable arrived;
        int32_t taken = 0;
        int32_t due = 0;
        __user_cap_data_struct rights[2];
    };
    const auto turns = std::make_shared<Turns>();
    turns->due = sys::WorkersWaiting();
    std::memcpy(turns->rights, rights, sizeof(turns->rights));
    for (int32_t i = 0; i < turns->due; ++i)
        sys::RunOnWorker([turns] {
            __user_cap_data_struct mine[2];
            std::memcpy(mine, turns->rights, sizeof(mine));
            CapabilityCall(SYS_capset, mine);
            std::unique_lock lock(turns->mutex);
            ++turns->taken;
            turns->arrived.notify_all();
            turns->arrived.wait(lock, [&] { return turns->taken >= turns->due; });
        });
    std::unique_lock lock(turns->mutex);
    turns->arrived.wait(lock, [&] { return turns->taken >= turns->due; });
}

} // namespace

PermissionsBind::PermissionsBind()
{
    static_assert(sizeof(saved_) == 2 * sizeof(__user_cap_data_struct));
    if (::geteuid() != 0)
        return;
    __user_cap_data_struct data[2] = {};
    if (!CapabilityCall(SYS_capget, data))
        return;
    std::memcpy(saved_, data, sizeof(saved_));
    for (const int right : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
        data[right / 32].effective &= ~(1u << (right % 32));
    lowered_ = CapabilityCall(SYS_capset, data);
    if (lowered_)
        GiveWaitingWorkers(data);
}

PermissionsBind::~PermissionsBind()
{
    if (!lowered_)
        return;
    __user_cap_data_struct data[2];
    std::memcpy(data, saved_, sizeof(saved_));
    CapabilityCall(SYS_capset, data);
    GiveWaitingWorkers(data);
}

namespace {

class FreshHomeListener : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo& info) override
    {
        EnterFreshHome(QString::fromUtf8(info.test_suite_name()) + QLatin1Char('.') +
                       QString::fromUtf8(info.name()));
    }
    void OnTestEnd(const testing::TestInfo&) override { LeaveHome(); }
};

} // namespace

void GiveEachTestAFreshHome()
{
    testing::UnitTest::GetInstance()->listeners().Append(new FreshHomeListener);
}

} // namespace testsupport
