#include "platform/forms/Application.h"
#include "viewer/modViewer.h"

int main(int argc, char** argv)
{
    forms::Application app(argc, argv, forms::Runtime::Carried);
    modViewer::Main();
    return app.Run();
}
