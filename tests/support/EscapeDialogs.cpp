/*
 * Each override reports its request through Note and returns at once, opening no window and
 * keeping no state between calls.
 */
#include "EscapeDialogs.h"

#include <cstdio>

namespace testsupport {

int32_t EscapeDialogs::MessageBox(const forms::MessageBoxRequest& request)
{
    Note("message box", request.title, request.prompt);
    // Only the button set decides the answer; ScriptedAnswers also ends up here once its list is
    // empty.
    return forms::EscapeAnswer(request.Buttons());
}

forms::OpenFileResult EscapeDialogs::OpenFile(const forms::OpenFileRequest& request)
{
    Note("open file dialog", request.title);
    // Cancelling rests on the defaults of OpenFileResult, so they must keep meaning that nothing
    // was chosen.
    return {};
}

forms::SaveFileResult EscapeDialogs::SaveFile(const forms::SaveFileRequest& request)
{
    Note("save file dialog", request.title);
    return {};
}

QString EscapeDialogs::ChooseFolder(const forms::FolderRequest& request)
{
    Note("folder dialog", request.title);
    return QString();
}

forms::FontResult EscapeDialogs::ChooseFont(const forms::FontRequest& request)
{
    Note("font dialog", request.title);
    return {};
}

void EscapeDialogs::Note(const char* kind, const QString& title, const QString& text) const
{
    // The qUtf8Printable pointers last only until this statement ends, so don't store them.
    if (announce_)
        std::fprintf(stderr, "unscripted %s \"%s\" answered as Escape: %s\n", kind, qUtf8Printable(title),
                     qUtf8Printable(text));
}

} // namespace testsupport
