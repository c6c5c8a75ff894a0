#include "setup/frmConflict.h"

#include "setup/CPackage.h"
#include "setup/modSetup.h"
#include "setup/modVersion.h"

namespace instavo {

namespace {

// Turns a text box into a read-only display in the dialog's face colour. It keeps the box's
// current left and top, so the box must have been placed before.
void Describe(forms::TextBox& box)
{
    box.Move(box.Left(), box.Top(), 385, 49);
    box.SetLocked(true);
    box.SetBackColor(gdi::GetSysColor(gdi::COLOR_BTNFACE));
    box.SetText(QStringLiteral("[Version]\r\n[Sprache]\r\n[OS]"));
}

} // namespace

frmConflict::frmConflict()
    : lblText(this), Label1(this, QStringLiteral("Installierte Version:")), txtOld(this, true),
      Label2(this, QStringLiteral("Mitgelieferte Version:")), txtNew(this, true), lblWhatDo(this),
      Command1(this, QStringLiteral("Bisherige Version behalten")),
      Command2(this, QStringLiteral("Durch neue Version ersetzen")),
      cmdCancel(this, QStringLiteral("Abbrechen"))
{
    SetCaption(QStringLiteral("Versionskonflikt"));
    SetBorderStyle(forms::vbFixedDialog);
    Move(0, 0, 401, 297);
    const QString font = QStringLiteral("MS Sans Serif");
    struct Place {
        forms::Control* control;
        int x, y, w, h;
    };
    for (const Place& p :
         {Place{&lblText, 8, 8, 385, 49}, Place{&Label1, 8, 64, 385, 17}, Place{&txtOld, 8, 80, 385, 49},
          Place{&Label2, 8, 128, 385, 17}, Place{&txtNew, 8, 144, 385, 49},
          Place{&lblWhatDo, 8, 208, 385, 49}, Place{&Command1, 8, 264, 145, 25},
          Place{&Command2, 159, 264, 153, 25}, Place{&cmdCancel, 318, 264, 75, 25}}) {
        p.control->Move(p.x, p.y, p.w, p.h);
        p.control->SetFont(font, 8.25f);
    }
    for (forms::Label* label : {&lblText, &Label1, &Label2, &lblWhatDo}) {
        label->SetWordWrap(true);
        label->SetBackStyle(0);
    }
    Describe(txtOld);
    Describe(txtNew);
    // Enter replaces the file and Esc cancels the question.
    Command2.SetDefault(true);
    cmdCancel.SetCancel(true);
    Command1.Click = [this] { Choose(1); };
    Command2.Click = [this] { Choose(2); };
    cmdCancel.Click = [this] { Choose(0); };
}

void frmConflict::Init(const QString& FileName, const QString& OldPath, const QString& NewPath, int32_t Flgs)
{
    // UserChoice is shared by all instances, so an answer given for an earlier file would
    // otherwise still stand here.
    UserChoice = 0;
    const QString c = modSetup::CurPackage ? modSetup::CurPackage->Caption : QString();
    const QString start =
        QStringLiteral("Die auf Ihrer Festplatte installierte, ältere Version von ") + FileName;
    // The language difference wins when several bits are set: 24 (8 + 16) gives the language text,
    // while 16, 32 or 48 give the format text.
    if (Flgs & 8)
        lblText.SetCaption(start + QStringLiteral(" liegt in einer anderen Sprache vor als die mit ") + c +
                           QStringLiteral(" mitgelieferte, neuere Version:"));
    else
        lblText.SetCaption(start + QStringLiteral(" liegt in einem anderen Format vor als die mit ") + c +
                           QStringLiteral(" mitgelieferte, neuere Version:"));
    txtOld.SetText(modVersion::GetFileVersionText(OldPath));
    txtNew.SetText(modVersion::GetFileVersionText(NewPath));
    lblWhatDo.SetCaption(
        QStringLiteral("Möchten Sie die bisherige Version behalten oder mit der neuen Version "
                       "überschreiben? (Wenn Sie die bisherige Version behalten, funktioniert ") +
        c + QStringLiteral(" möglicherweise nicht ordnungsgemäß)"));
    Command2.SetFocus();
}

// Closing the window answers as "Abbrechen" does.
void frmConflict::Form_QueryUnload(int& /*Cancel*/, int UnloadMode)
{
    // Choose unloads the form as well, after storing its answer. Without this test on the mode,
    // that unload could wipe out a 1 or 2.
    if (UnloadMode == forms::vbFormControlMenu)
        UserChoice = 0;
}

void frmConflict::Choose(int32_t choice)
{
    // The answer is stored first, so it is in place while the unload runs Form_QueryUnload.
    UserChoice = choice;
    Unload();
}

} // namespace instavo
