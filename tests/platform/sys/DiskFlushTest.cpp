// A disk that refuses to flush (a failing stick, a full network share): the
// kernel's own fsync failure, not a test hook, must stop every write that
// promises its data is on the disk.
#include "platform/sys/FileOps.h"
#include "platform/sys/FileOpsInternal.h"
#include "platform/sys/PathInfo.h"
#include "platform/sys/TextFile.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

#if defined(__x86_64__)
constexpr __u32 kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr __u32 kArch = AUDIT_ARCH_AARCH64;
#endif

// From here on every fsync and fdatasync of this process fails with EIO.
bool FlushesFail()
{
#ifdef __NR_fsync
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fsync, 1, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fdatasync, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EIO & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) == 0;
#else
    return false;
#endif
}

} // namespace

TEST(DiskFlush, AFailingFlushStopsEveryWriteAndKeepsWhatWasThere)
{
    const QString home = testsupport::HomeDir();
    const QString stick = home + QStringLiteral("/Stick");
    const QString card = home + QStringLiteral("/Karte");
    ASSERT_TRUE(QDir().mkpath(stick));
    ASSERT_TRUE(QDir().mkpath(card));
    auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    const QString album = stick + QStringLiteral("/Urlaub.kvb");
    const QString photo = card + QStringLiteral("/IMG_0001.JPG");
    write(album, "old album");
    write(photo, "photo");
    // The card is a file system of its own: a move copies and deletes.
    sys::detail::RenameFaultForTesting = [card](const QString& from, const QString&) {
        return from.startsWith(card + QLatin1Char('/')) ? EXDEV : 0;
    };
    struct HookGuard {
        ~HookGuard() { sys::detail::RenameFaultForTesting = nullptr; }
    } guard;

    const bool tried = testsupport::InChildProcess(FlushesFail, [&] {
        {
            SCOPED_TRACE("a file replaced");
            QString error;
            EXPECT_FALSE(sys::WriteFileAtomically(album, "new album", &error));
            EXPECT_EQ(error, sys::ErrorText(EIO));
            EXPECT_EQ(testsupport::FileBytes(album), "old album");
            EXPECT_EQ(QDir(stick).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Urlaub.kvb")});
        }
        for (const int operation : {sys::FO_COPY, sys::FO_MOVE}) {
            SCOPED_TRACE(operation == sys::FO_COPY ? "a copy" : "a move");
            const QString target = stick + QStringLiteral("/IMG_0001.JPG");
            const sys::FileOpResult done =
                sys::FileOperation(operation, {photo}, {target}, sys::FOF_MULTIDESTFILES | sys::FOF_NOERRORUI, nullptr);
            EXPECT_FALSE(done.Ok());
            EXPECT_EQ(done.ReasonOf(photo), sys::ErrorText(EIO));
            // The photo stays where it was, whole; no half copy is left.
            EXPECT_EQ(testsupport::FileBytes(photo), "photo");
            EXPECT_EQ(QDir(stick).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Urlaub.kvb")});
        }
    });
    if (!tried)
        GTEST_SKIP() << "the system allows no filter of system calls";
}
