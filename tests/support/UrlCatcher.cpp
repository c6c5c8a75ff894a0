/*
 * Ties the handlers of the given schemes to one object's lifetime and filters local paths from the
 * addresses caught.
 */
#include "UrlCatcher.h"

#include "platform/shell/Launch.h"

namespace testsupport {

UrlCatcher::UrlCatcher(const QStringList& schemes) : schemes_(schemes)
{
    // Names the slot as text, so renaming open() must change this string too.
    for (const QString& scheme : schemes_)
        shell::SetUrlHandler(scheme, this, "open");
}

UrlCatcher::~UrlCatcher()
{
    for (const QString& scheme : schemes_)
        shell::UnsetUrlHandler(scheme);
}

QStringList UrlCatcher::LocalFiles() const
{
    QStringList files;
    // Keeps arrival order and repeats.
    for (const QUrl& url : urls)
        if (url.isLocalFile())
            files << url.toLocalFile();
    return files;
}

} // namespace testsupport
