#pragma once
// "Suche...": walks a folder and all its sub-folders for the album's missing
// photo files, points each missing item at the file of its name, records all
// of it as one undo step and reports what was found. Shown modally for one
// search; the search starts once the window is up and can be cancelled. The
// folders are walked on a worker, so the window answers throughout; the
// files the walk meets are taken on the window's thread, looked up by name.
//
// Use: frmSearching window; window.Init(folder, missing, album, owner);
// (returns when done).

#include "controls/ctlButton.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class AlbumDocument;
class CStringLongStack;
class CUndoStep;

class frmSearching : public forms::Form {
public:
    frmSearching();
    ~frmSearching() override;

    forms::PictureBox picIcon;
    forms::Label Label1;
    forms::Label lblProgress; // the folder being searched and the files found so far
    ctlButton ctlButton1;     // "Abbrechen"
    forms::Timer tmrStart;    // starts the search once the window is shown

    // Searches InFld for the files of Photos (entries: item index, file name;
    // a relinked entry's index becomes 0) of Album, showing this window
    // modally over Owner until the search has ended and been reported.
    void Init(const QString& InFld, CStringLongStack& Photos, AlbumDocument& Album, forms::Form& Owner);

    // The outcome of the last search.
    int32_t Wanted() const { return wanted_; }
    int32_t Found() const { return found_; }
    bool Cancelled() const { return cancelled_; }

    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void ctlButton1_Click();
    void tmrStart_Timer();

private:
    void DrawWindowIcon();
    bool Done() const { return found_ >= wanted_ || cancelled_; }
    void Search();
    // Takes a file the walk met: relinks the items missing its name, or,
    // once all are found, notes it when it is named like one linked.
    void MeetFile(const QString& path, const QString& name);
    void ShowProgress(const QString& folder);
    // Relinks the missing items named like the file at path.
    void TakeFile(const QString& path, const QString& name);
    // Where a file found in another album's photos folder is to be linked
    // from: that folder, or a copy in this album's photos folder when the
    // user agrees. Empty when the copy failed. The user is asked at the
    // first such file; the answer holds for the rest of the search.
    QString PlaceOfForeignFile(const QString& path, const QString& name, QString& storedName);
    void Report();
    // True while the walk may still meet a second file of a name it linked.
    bool LookingForSameNames() const;
    // Notes that the search met path, named like a file linked before.
    void NoteSameName(const QString& path, const QString& name);

    QString searchFolder_;
    CStringLongStack* photos_ = nullptr;
    AlbumDocument* album_ = nullptr;
    std::shared_ptr<CUndoStep> step_;
    int32_t wanted_ = 0;
    int32_t found_ = 0;
    bool cancelled_ = false;
    bool running_ = false;
    QString lastFoundName_;
    QString ownPhotosFolder_;
    // The entries of the list still missing, by name in lower case, in the
    // list's order.
    QHash<QString, QList<int32_t>> missing_;
    // Each name relinked (lower case) and the file it was linked to.
    QHash<QString, QString> linked_;
    // Names of which the search met more than one file, in the order met,
    // and the same in lower case.
    QStringList sameNamed_;
    QSet<QString> sameNamedLower_;
    // Copies the search made in this album's photos folder.
    QSet<QString> copies_;
    // The answer to the question about files in other albums' photos
    // folders, 0 while it was not asked.
    int32_t foreignAnswer_ = 0;
};
