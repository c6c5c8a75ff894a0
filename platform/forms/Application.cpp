#include "platform/forms/Application.h"

#include "platform/forms/Form.h"
#include "platform/forms/Internal.h"

#include "platform/sys/Memory.h"
#include <QApplication>

namespace forms {

Application::Application(int& argc, char** argv)
{
    sys::TuneHeapForPictures();
    // Sound and video run through GStreamer, which also plays without a sound device.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    app_ = std::make_unique<QApplication>(argc, argv);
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

} // namespace forms
