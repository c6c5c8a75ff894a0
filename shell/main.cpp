#include "gfx/IconCollection.h"
#include "platform/forms/Application.h"
#include "platform/forms/ProgramTitle.h"
#include "platform/media/Player.h"
#include "platform/sys/PendingRenames.h"
#include "shell/modKorviStart.h"

#include <QString>
#include <QStringList>

int main(int argc, char** argv)
{
    forms::Application app(argc, argv);
    forms::SetProgramTitle(QStringLiteral("Tesmo Korvi"));
    forms::SetProgramIcon(IconCollection::ProductIconSizes());
    // Whether sound and video play is found out meanwhile, off the window's thread.
    media::CheckPlaybackAhead();
    // Files the setup could not replace while they were in use take their places now.
    sys::RunPendingRenames();
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    modKorvi::CommandLine = modKorvi::JoinCommandLine(arguments);
    modKorvi::Main();
    return app.Run();
}
