#pragma once
// The renderer of edited photos, "Speichern": Save draws an album item's
// picture at full size with the chosen edits (cut, turn, tone curve) and
// writes it to a temporary file. The window itself doubles as the progress
// window of the album export (ProgBar), which that caller shows and drives.
//
// Use: Instance<frmSavePic>(), Save (one or many items), Unload.

#include "controls/ctlButton.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QString>
#include <cstdint>
#include <functional>

class AlbumDocument;
class CPhoto;
namespace sys {
class FileOpsUi;
}

class frmSavePic : public forms::Form {
public:
    // F1 opens the manual at the dialog's topic.
    void Form_KeyDown(int& KeyCode, int Shift) override;
    frmSavePic();
    ~frmSavePic() override;

    forms::Label Label1;
    // Progress of the album export: hidden until that caller shows it and sets
    // its Max and Value.
    forms::ProgressBar ProgBar;
    // "Abbrechen" (also Esc): the picture being written is given up.
    ctlButton btnCancel;
    // Set by "Abbrechen" until the window is loaded anew: every Save answers
    // Cancelled.
    bool CancelAsked = false;

    // Results of Save besides the temporary file's path.
    static inline const QString Unaltered = QStringLiteral("*UNALTERED*");
    static inline const QString NoSpace = QStringLiteral("*NOSPACE*");
    // A JPEG of several scans (progressive) too large for its decoder to read at full size.
    static inline const QString ProgressiveTooLarge = QStringLiteral("*PROGRESSIVE*");
    // The user gave the picture up; nothing was written.
    static inline const QString Cancelled = QStringLiteral("*CANCELLED*");

    // Renders Photo, an item of Album, with the edits of Settings (1 turn, 2 tone curve, 4 cut)
    // and writes it as PicFormat (2 BMP, anything else JPEG with Quality) to a
    // new file in TempFolder(). Result: that file's full path; Unaltered when
    // no chosen edit changes the picture and PicFormat equals OldFormat (no
    // file written); NoSpace when memory or a surface could not be had;
    // ProgressiveTooLarge; Cancelled; "" on any other failure. Unless
    // DontAlterAlbum, the applied edits of Photo are reset once the file is
    // written (ResetAppliedEdits). A failure never changes the item.
    // The picture is read, worked on and written on a worker while the
    // window's events run; this window shows when it takes long, and its
    // "Abbrechen" or Esc gives it up.
    QString Save(AlbumDocument& Album, CPhoto& Photo, int32_t Settings, int32_t PicFormat, int32_t OldFormat,
                 int32_t Quality, const bool& DontAlterAlbum);

    // Runs `place`, the file operation that puts a written picture in its
    // place, on a worker while the window's events run, handing it the
    // worker's side of this window: it shows when the work takes long, with
    // the operation's progress unless a caller drives the bar, and its
    // "Abbrechen" or Esc stops the operation (CancelAsked then holds). The
    // answer of `place`.
    bool Place(const std::function<bool(sys::FileOpsUi*)>& place);

    // Resets the edits of Settings on Photo (cut, turn, tone curve), drops its
    // thumbnail cell and marks its album changed.
    static void ResetAppliedEdits(AlbumDocument& Album, CPhoto& Photo, int32_t Settings);

    // The folder of the temporary picture files, ending in "/": the program's
    // TempPath (created when missing).
    static QString TempFolder();

    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    // Save's answer, without touching the item; `written` is set to the
    // temporary file when one was written. On a worker.
    QString RenderAside(AlbumDocument& Album, CPhoto& Photo, int32_t Settings, int32_t PicFormat,
                        int32_t OldFormat, int32_t Quality, QString& written);
    // Shows the window once the work takes long, waits for `done` while the
    // user's input reaches only this window, and hides it again unless it
    // showed before. True once done holds; false as soon as giveUp does.
    bool WaitShown(const std::function<bool()>& done, const std::function<bool()>& giveUp);
    bool rendering_ = false;
    forms::Timer tmrShow; // shows the window once a picture takes long
};
