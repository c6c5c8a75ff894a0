#include "platform/forms/Application.h"
#include "platform/forms/Form.h"

int main(int argc, char** argv)
{
    forms::Application app(argc, argv);
    forms::Form window;
    window.SetCaption(QStringLiteral("Tesmo Setup"));
    window.Move(100, 100, 800, 600);
    window.Show();
    return app.Run();
}
