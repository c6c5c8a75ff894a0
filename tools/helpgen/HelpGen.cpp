// Prepares the manual's pages for Qt's help generator:
//   korvi_helpgen <pages folder> <pictures folder> <output folder>
// Pages without an <html> element are page bodies: each gets the head, the
// style sheet and, unless a side frame of frames.htm shows it, the back,
// forward and print links around it. Pictures
// (the screenshots) are copied into "pictures/"; a page shows one where it
// says <!--picture:name-->, and says nothing there when the picture is
// missing. The project file
// korvo.qhp lists every file. A topic without a page is reported.

#include "manual/HelpTopics.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>
#include <cstdio>

namespace {

QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool Write(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

QString NavigationBar()
{
    return QStringLiteral("<p class=\"nav\"><a href=\"javascript:history.back(1)\">&#9664; Zurück</a>"
                          " &nbsp;|&nbsp; <a href=\"javascript:history.forward(1)\">Vor &#9654;</a>"
                          " &nbsp;|&nbsp; <a href=\"tkv:print\">Drucken</a></p>\n");
}

// Puts each screenshot a page asks for in its place.
QString WithPictures(QString body, const QDir& pictures)
{
    static const QRegularExpression marker(QStringLiteral("<!--picture:([a-z0-9_]+)-->\\n?"));
    QRegularExpressionMatch m;
    while ((m = marker.match(body)).hasMatch()) {
        const QString name = m.captured(1) + QStringLiteral(".png");
        body.replace(
            m.capturedStart(), m.capturedLength(),
            pictures.exists(name)
                ? QStringLiteral("<p class=\"picture\"><img src=\"pictures/%1\" alt=\"\"></p>\n").arg(name)
                : QString());
    }
    return body;
}

// The pages the frameset shows beside the main frame (the table of
// contents): they stay put while the main frame's pages change, so the
// back, forward and print links are the main frame's alone.
QStringList SidePages(const QDir& pages)
{
    static const QRegularExpression frame(QStringLiteral("<frame\\s+name=\"([^\"]*)\"\\s+src=\"([^\"]*)\""));
    QStringList side;
    auto frames = frame.globalMatch(QString::fromUtf8(Read(pages.filePath(QStringLiteral("frames.htm")))));
    while (frames.hasNext()) {
        const QRegularExpressionMatch m = frames.next();
        if (m.captured(1) != QLatin1String("main"))
            side << m.captured(2);
    }
    return side;
}

// A page body becomes a whole page; its title is its first heading.
QString WholePage(const QString& body, bool withNavigation)
{
    static const QRegularExpression heading(QStringLiteral("<h1[^>]*>(.*?)</h1>"),
                                            QRegularExpression::DotMatchesEverythingOption);
    QString title = heading.match(body).captured(1);
    title.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    return QStringLiteral(
               "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n"
               "<title>%1</title>\n<link rel=\"stylesheet\" type=\"text/css\" href=\"manual.css\">\n"
               "</head>\n<body>\n%2%3\n%2</body>\n</html>\n")
        .arg(title.trimmed(), withNavigation ? NavigationBar() : QString(), body.trimmed());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: korvi_helpgen <pages folder> <pictures folder> <output folder>\n");
        return 2;
    }
    const QDir pages(QString::fromLocal8Bit(argv[1]));
    const QDir pictures(QString::fromLocal8Bit(argv[2]));
    const QString out = QString::fromLocal8Bit(argv[3]);
    QDir(out).removeRecursively();
    if (!QDir().mkpath(out + QStringLiteral("/pictures"))) {
        std::fprintf(stderr, "korvi_helpgen: cannot make %s\n", qPrintable(out));
        return 1;
    }

    const QStringList sidePages = SidePages(pages);
    QStringList files;
    for (const QFileInfo& info : pages.entryInfoList(QDir::Files, QDir::Name)) {
        const QString name = info.fileName();
        QByteArray data = Read(info.filePath());
        if (name.endsWith(QLatin1String(".htm")) && !data.contains("<html"))
            data = WholePage(WithPictures(QString::fromUtf8(data), pictures), !sidePages.contains(name))
                       .toUtf8();
        if (!Write(out + QLatin1Char('/') + name, data)) {
            std::fprintf(stderr, "korvi_helpgen: cannot write %s\n", qPrintable(name));
            return 1;
        }
        files << name;
    }
    for (const QFileInfo& info : pictures.entryInfoList({QStringLiteral("*.png")}, QDir::Files, QDir::Name)) {
        const QString name = QStringLiteral("pictures/") + info.fileName();
        if (!Write(out + QLatin1Char('/') + name, Read(info.filePath()))) {
            std::fprintf(stderr, "korvi_helpgen: cannot write %s\n", qPrintable(name));
            return 1;
        }
        files << name;
    }

    for (const char* topic : modHelp::HelpTopics)
        if (!files.contains(QLatin1String(topic) + QStringLiteral(".htm")))
            std::fprintf(stderr, "korvi_helpgen: warning: no page for the topic %s\n", topic);

    QString project;
    QTextStream s(&project);
    s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<QtHelpProject version=\"1.0\">\n"
      << "<namespace>tesmo.korvi.manual</namespace>\n<virtualFolder>manual</virtualFolder>\n"
      << "<filterSection>\n<toc>\n<section title=\"Handbuch zu Tesmo Korvi\" ref=\"welcome.htm\"/>\n</toc>\n"
      << "<files>\n";
    for (const QString& file : files)
        s << "<file>" << file << "</file>\n";
    s << "</files>\n</filterSection>\n</QtHelpProject>\n";
    if (!Write(out + QStringLiteral("/korvo.qhp"), project.toUtf8())) {
        std::fprintf(stderr, "korvi_helpgen: cannot write korvo.qhp\n");
        return 1;
    }
    return 0;
}
