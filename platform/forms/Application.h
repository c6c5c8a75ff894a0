#pragma once
#include <QString>
#include <functional>
#include <memory>

class QApplication;

namespace forms {

// Where a program takes Qt's and the media plugins from: the system's folders,
// or the runtime it carries in sysfiles/ beside itself (the viewer of an
// exported album, which travels to computers without the product).
enum class Runtime { System, Carried };

// The running program: owns the Qt application object and the event loop.
// Create one at the start of main(), then show the first form and Run().
class Application {
public:
    Application(int& argc, char** argv, Runtime runtime = Runtime::System);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Dispatches events until the last form is unloaded; returns the exit code.
    int Run();

private:
    std::unique_ptr<QApplication> app_;
};

// The folder with Qt's translations: the carried runtime's, else the system's.
QString QtTranslationsFolder();
// Installs Qt's German texts for its own dialogs; false when they are missing.
// The Application does it; the test main calls it for its own Qt application.
bool LoadQtGerman();

// Lets pending window events run once (paints, input, timers that are due);
// returns the number of loaded forms.
int DoEvents();

// Lets pending window events run, at least once, until the product's clock
// reads `until`.
void DoEventsUntil(double until);

// Waits until the product's clock reads `until` while the window's timers,
// paints and other events but the user's input run (input waits for the end):
// an animation's frame waits so, and the window never stands still.
void WaitLettingWindowsRun(double until);

// Runs the call on the window's thread and returns when it is done: at once
// when called there (or with no application), else waiting for the window to
// take it. Work running aside asks the user through it.
void OnWindowThread(const std::function<void()>& call);

// Runs work on a worker thread and returns when it is done; meanwhile the
// window's events but the user's input run, as in WaitLettingWindowsRun.
// For long work that touches no window (reading a large file).
void RunAside(const std::function<void()>& work);

class Form;

// Waits for work running aside until Done holds, while the window's events
// run; the user's input reaches only the window Answering (its "Abbrechen"
// button, Esc), what is aimed at the other windows is dropped as a modal
// window drops it, and their closing waits as in RunAside. True once Done
// holds; false as soon as GivenUp holds before that.
bool WaitAnswering(const std::function<bool()>& Done, const Form& Answering, const std::function<bool()>& GivenUp);

// While it lives, calls OnPress for each key or mouse button the user presses
// in one of the program's windows, with the form it is aimed at (null for a
// window that is no form, a menu say), before that form sees it; the press
// then goes on as usual.
class PressWatch {
public:
    explicit PressWatch(std::function<void(Form* Target)> OnPress);
    ~PressWatch();
    PressWatch(const PressWatch&) = delete;
    PressWatch& operator=(const PressWatch&) = delete;

private:
    class Filter;
    std::unique_ptr<Filter> filter_;
};

// Destroys every single-instance form (and those waiting to be destroyed);
// the program and the test main call it before the Qt application ends.
void DestroyAllForms();

} // namespace forms
