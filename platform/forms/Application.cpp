#include "platform/forms/Application.h"

#include "platform/forms/Form.h"
#include "platform/forms/Internal.h"

#include "platform/sys/Clock.h"
#include "platform/sys/Memory.h"
#include "platform/sys/ProgramFolder.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace forms {

namespace {

void SetIfPresent(const char* variable, const QString& path)
{
    if (QFileInfo::exists(path))
        qputenv(variable, QFile::encodeName(path));
}

// A program that carries its runtime with it (the viewer in an exported
// album, on a computer without the product) finds its libraries through its
// run path; here it takes Qt's plugins, its fonts and the media plugins from
// the same folder.
void UseCarriedRuntime()
{
    const QString runtime = sys::ProgramFolder() + QStringLiteral("sysfiles/");
    if (!QFileInfo::exists(runtime + QStringLiteral("plugins")))
        return;
    SetIfPresent("QT_PLUGIN_PATH", runtime + QStringLiteral("plugins"));
    SetIfPresent("FONTCONFIG_FILE", runtime + QStringLiteral("fonts/fonts.conf"));
    SetIfPresent("GST_PLUGIN_SYSTEM_PATH_1_0", runtime + QStringLiteral("gstreamer-1.0"));
    SetIfPresent("GST_PLUGIN_SCANNER_1_0", runtime + QStringLiteral("gstreamer-1.0/gst-plugin-scanner"));
}

} // namespace

QString QtTranslationsFolder()
{
    // A carried runtime brings its own; otherwise the system's Qt has them.
    const QString carried = sys::ProgramFolder() + QStringLiteral("sysfiles/translations");
    if (QFileInfo::exists(carried + QStringLiteral("/qtbase_de.qm")))
        return carried;
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool LoadQtGerman()
{
    // Qt's own dialogs and buttons (file dialogs, the text fields' menus)
    // speak German like the rest of the program, whatever the locale is.
    static QPointer<QTranslator> translator;
    if (translator)
        return true;
    auto* t = new QTranslator(QCoreApplication::instance());
    if (!t->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QtTranslationsFolder())) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    translator = t;
    return true;
}

Application::Application(int& argc, char** argv)
{
    sys::TuneHeapForPictures();
    UseCarriedRuntime();
    // Sound and video run through GStreamer, which also plays without a sound device.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    app_ = std::make_unique<QApplication>(argc, argv);
    LoadQtGerman();
    // The program ends when its last form is unloaded, not when a window closes.
    QApplication::setQuitOnLastWindowClosed(false);
}

Application::~Application()
{
    DestroyAllForms();
}

int Application::Run()
{
    if (LoadedForms().isEmpty())
        return 0;
    detail::loopRunning = true;
    const int code = app_->exec();
    detail::loopRunning = false;
    return code;
}

int DoEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return int(LoadedForms().size());
}

void DoEventsUntil(double until)
{
    do
        DoEvents();
    while (sys::GetClock() < until);
}

} // namespace forms
