#pragma once
#include <QImage>
#include <QString>
#include <QStringList>

namespace testsupport {

// Saves a picture as build/snapshots/<name>.png for people to look at;
// returns the path written (empty when writing failed).
QString SaveSnapshot(const QImage& picture, const QString& name);

// One run of the developer's snapshot tool: its exit code (-1 when it did not
// finish within a minute) and what it wrote to stderr.
struct ToolRun {
    int code = -1;
    QString errors;
};
ToolRun RunSnapshotTool(const QStringList& args);

} // namespace testsupport
