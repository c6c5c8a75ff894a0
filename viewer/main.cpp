#include "gfx/IconCollection.h"
#include "platform/forms/Application.h"
#include "platform/forms/ProgramTitle.h"
#include "viewer/modViewer.h"

int main(int argc, char** argv)
{
    forms::Application app(argc, argv, forms::Runtime::Carried);
    forms::SetProgramTitle(QStringLiteral("Tesmo Korvi Viewer"));
    forms::SetProgramIcon(IconCollection::ProductIconSizes());
    modViewer::Main();
    return app.Run();
}
