#include "platform/forms/Application.h"

#include <QApplication>

namespace forms {

Application::Application(int& argc, char** argv)
{
    // Sound and video run through GStreamer, which also plays without a sound device.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    app_ = std::make_unique<QApplication>(argc, argv);
}

Application::~Application() = default;

int Application::Run()
{
    return app_->exec();
}

} // namespace forms
