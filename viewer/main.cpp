#include "gfx/IconCollection.h"
#include "platform/forms/Application.h"
#include "platform/forms/ProgramTitle.h"
#include "platform/media/Player.h"
#include "viewer/modViewer.h"

int main(int argc, char** argv)
{
    forms::Application app(argc, argv, forms::Runtime::Carried);
    forms::SetProgramTitle(QStringLiteral("Tesmo Korvi Viewer"));
    forms::SetProgramIcon(IconCollection::ProductIconSizes());
    // Whether sound and video play is found out meanwhile, off the window's thread.
    media::CheckPlaybackAhead();
    modViewer::Main();
    return app.Run();
}
