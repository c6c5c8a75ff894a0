#pragma once
// Stands in for the desktop's handlers of some address schemes while it
// lives: every address the program hands to the desktop for them is kept
// in urls instead of being opened.
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace testsupport {

class UrlCatcher : public QObject {
    Q_OBJECT
public:
    explicit UrlCatcher(const QStringList& schemes);
    ~UrlCatcher() override;

    QList<QUrl> urls;
    // The files and folders among them, as local paths.
    QStringList LocalFiles() const;

public slots:
    void open(const QUrl& url) { urls << url; }

private:
    QStringList schemes_;
};

} // namespace testsupport
