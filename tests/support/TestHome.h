#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

namespace testsupport {

// The temporary home of the running test: HOME and every XDG folder point
// into it, so nothing a test does reaches the user's files or another test's.
QString HomeDir();

// Sets up a fresh home (called before each test) and removes it afterwards.
void EnterFreshHome(const QString& testName);
void LeaveHome();

// Gives every test of the program a fresh home of its own, named after it.
void GiveEachTestAFreshHome();

// The build folder, where tests may leave pictures for people to look at.
QString BuildDir();

// Runs body as a user without the superuser's rights: when the tests run as
// the superuser (as in CI), in a child process that took the identity of
// the user "nobody", after the test's home was handed to that user;
// otherwise here. A failed check inside fails the test. For what the
// program decides by who runs it; where only file rights matter,
// PermissionsBind below is enough.
void AsUnprivilegedUser(const std::function<void()>& body);

// Runs body in a child process, after enter() made there what body needs
// (a namespace, a filter of system calls): nothing of it reaches this
// process. False, without running body, where enter() returned false (the
// system allows no such thing). A failed check inside fails the test.
bool InChildProcess(const std::function<bool()>& enter, const std::function<void()>& body);

// Runs body in a child process with a mount namespace of its own, after
// mounts() made there what body needs (a small file system, a read-only
// view of a folder): no one else sees them, and they go with the child.
// False, without running body, where the system allows no such namespace
// (a chroot or a container may refuse one) or mounts() returned false. A
// failed check inside fails the test.
bool WithOwnMounts(const std::function<bool()>& mounts, const std::function<void()>& body);

// The whole content of a file; empty when it cannot be read.
QByteArray FileBytes(const QString& path);

// Runs body in a child process, the state of the test as it is, and tells
// whether that process was killed (SIGKILL) on the way, as a power cut or
// "kill -9" ends a program: body kills it at the moment it means.
bool KilledOnTheWay(const std::function<void()>& body);

// While it lives, file and folder permissions bind the calling thread and
// the program's kept workers even when the tests run as the superuser (as in
// CI): it lowers the rights that let root pass them, and raises them again at
// the end.
class PermissionsBind {
public:
    PermissionsBind();
    ~PermissionsBind();
    PermissionsBind(const PermissionsBind&) = delete;
    PermissionsBind& operator=(const PermissionsBind&) = delete;

private:
    bool lowered_ = false;
    unsigned int saved_[6] = {};
};

} // namespace testsupport
