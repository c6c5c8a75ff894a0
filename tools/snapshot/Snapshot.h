#pragma once
// The snapshot tool's subcommands: each file registers one with a static
// snapshot::Command object; main() picks it by the first argument.
#include "platform/forms/Dialogs.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

namespace snapshot {

// Runs a subcommand with its arguments (without the subcommand's name);
// returns the process exit code.
using Run = std::function<int(const QStringList& args)>;

class Command {
public:
    Command(const char* name, const char* usage, Run run);
};

// Stops the tool with a message on the error output (exit code 2).
[[noreturn]] void Fail(const QString& message);

// The value after option `name` ("--size"), or empty; removes both from args.
QString TakeOption(QStringList& args, const QString& name);
// True when the flag was given; removes it from args.
bool TakeFlag(QStringList& args, const QString& name);
// A whole number from min to max given with an option; fails on anything else.
int ParseNumber(const QString& text, const QString& option, int min, int max);
// "1024x768"; fails on anything else.
QSize ParseSize(const QString& text);
// Writes a PNG; fails when it cannot.
void SavePng(const QImage& picture, const QString& path);

// Questions while drawing are answered as Escape would answer them; every
// other dialog is cancelled, so a snapshot never waits for a person.
class EscapeDialogs : public forms::DialogHandler {
public:
    int32_t MessageBox(const forms::MessageBoxRequest& request) override
    {
        return forms::EscapeAnswer(request.Buttons());
    }
    forms::OpenFileResult OpenFile(const forms::OpenFileRequest&) override { return {}; }
    forms::SaveFileResult SaveFile(const forms::SaveFileRequest&) override { return {}; }
    QString ChooseFolder(const forms::FolderRequest&) override { return QString(); }
    forms::FontResult ChooseFont(const forms::FontRequest&) override { return {}; }
};

} // namespace snapshot
