// The manual program: "manuo [-a] [topic]" shows the topic's page of the
// help file; -a keeps the window above the others (help asked for from a
// full-screen window).
#include "manual/modHelp.h"
#include "gfx/IconCollection.h"
#include "platform/forms/Application.h"
#include "platform/forms/ProgramTitle.h"

#include <QString>
#include <QStringList>

int main(int argc, char** argv)
{
    forms::Application app(argc, argv);
    forms::SetProgramTitle(QStringLiteral("Handbuch zu Tesmo Korvi"));
    forms::SetProgramIcon(IconCollection::ProductIconSizes());
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    modHelp::Main(arguments.join(QLatin1Char(' ')));
    return app.Run();
}
