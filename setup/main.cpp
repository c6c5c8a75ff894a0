#include "gfx/IconCollection.h"
#include "platform/forms/Application.h"
#include "platform/forms/ProgramTitle.h"
#include "platform/sys/PendingRenames.h"
#include "platform/sys/ProgramFolder.h"
#include "setup/modSetup.h"

#include <QStringList>

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    forms::Application app(argc, argv);
    forms::SetProgramTitle(QStringLiteral("Tesmo Setup"));
    // Every window carries the product's icon, also a message before the first page.
    forms::SetProgramIcon(IconCollection::ProductIconSizes());
    // Files an earlier run could not replace while they were in use take their places now.
    sys::RunPendingRenames();
    const QString folder = sys::ProgramFolder();
    // Started on the medium, the setup installs itself first and runs from there.
    if (arguments.isEmpty() && modSetup::StartFromMedium(folder))
        return 0;
    modSetup::Main(arguments, folder);
    return app.Run();
}
