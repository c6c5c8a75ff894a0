#include "TestHome.h"
#include "PrivateHome.h"

#include <QDir>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <memory>
#include <sys/syscall.h>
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
}

QString BuildDir()
{
    return QStringLiteral(KORVI_BUILD_DIR);
}

namespace {

bool CapabilityCall(long call, __user_cap_data_struct* data)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(call, &header, data) == 0;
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
}

PermissionsBind::~PermissionsBind()
{
    if (!lowered_)
        return;
    __user_cap_data_struct data[2];
    std::memcpy(data, saved_, sizeof(saved_));
    CapabilityCall(SYS_capset, data);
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
