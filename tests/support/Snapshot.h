#pragma once
#include <QImage>
#include <QString>

namespace testsupport {

// Saves a picture as build/snapshots/<name>.png for people to look at;
// returns the path written (empty when writing failed).
QString SaveSnapshot(const QImage& picture, const QString& name);

} // namespace testsupport
