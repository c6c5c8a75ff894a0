#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/sys/PendingRenames.h"

int main(int argc, char** argv)
{
    forms::Application app(argc, argv);
    // Files an earlier run could not replace while they were in use take their places now.
    sys::RunPendingRenames();
    forms::Form window;
    window.SetCaption(QStringLiteral("Tesmo Setup"));
    window.Move(100, 100, 800, 600);
    window.Show();
    return app.Run();
}
