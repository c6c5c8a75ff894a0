/*
 * Hooks into Qt's message output and turns a message of the swallowed category into a test
 * failure, or into a list entry while an ExpectSwallowed lives. The count and the list serve the
 * whole program and are guarded by one mutex, as messages can come from several threads.
 */
#include "SwallowedErrors.h"

#include "platform/sys/Swallowed.h"

#include <QMutex>
#include <QtGlobal>
#include <cstring>
#include <gtest/gtest.h>

namespace testsupport {

namespace {

QtMessageHandler previous = nullptr;
QMutex mutex;
int expecting = 0;
QStringList collected;

void Check(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (context.category && std::strcmp(context.category, sys::kSwallowedCategory) == 0) {
        QMutexLocker lock(&mutex);
        if (expecting > 0)
            collected << message;
        else
            ADD_FAILURE() << "an error was swallowed: " << message.toStdString();
    }
    if (previous)
        previous(type, context, message);
}

} // namespace

void FailOnSwallowedErrors()
{
    previous = qInstallMessageHandler(Check);
}

ExpectSwallowed::ExpectSwallowed()
{
    QMutexLocker lock(&mutex);
    // Only the outermost object empties the list, so a nested one also returns what was collected
    // before it.
    if (expecting++ == 0)
        collected.clear();
}

ExpectSwallowed::~ExpectSwallowed()
{
    QMutexLocker lock(&mutex);
    --expecting;
}

QStringList ExpectSwallowed::Logged() const
{
    QMutexLocker lock(&mutex);
    return collected;
}

} // namespace testsupport
