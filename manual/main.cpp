// The manual program. Until its pages are written it opens a window that
// names the topic it was started with: "manuo [-a] [topic]", where -a keeps
// the window above the others (help asked for from a full-screen window).
#include "platform/forms/Application.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QString>

int main(int argc, char** argv)
{
    forms::Application app(argc, argv);
    bool onTop = false;
    QString topic;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("-a"))
            onTop = true;
        else
            topic = arg;
    }

    forms::Form window;
    window.SetCaption(QStringLiteral("Tesmo Korvi Handbuch"));
    window.Move(100, 100, 800, 600);
    forms::Label lblTopic(&window, topic.isEmpty() ? QStringLiteral("Inhalt")
                                                   : QStringLiteral("Thema: %1").arg(topic));
    lblTopic.Move(20, 20, 760, 40);
    window.SetTopMost(onTop);
    window.Show();
    return app.Run();
}
