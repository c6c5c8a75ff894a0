#pragma once
// A small album document for the undo and item-operation tests, without
// windows: items captioned "1", "2", ... (or as given), each with the
// thumbnail cell 10 × its index, an empty history, and a view that keeps
// what the document told it and shows the selection as the photo list does.
#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "core/QStringPrint.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <vector>

// What the document told its view. Like the photo list, it counts the
// selected items when the items change and makes a single selected item
// the current one.
class RecordingView : public AlbumView {
public:
    explicit RecordingView(AlbumDocument& album) : album_(album) {}

    int undoStateChanges = 0;
    int redoStateChanges = 0;
    int photosChanges = 0;
    int headerChanges = 0;
    int movedFilesChanges = 0;
    std::vector<std::pair<int32_t, int32_t>> moves;
    QStringList asked;

    // The edit bar's commands, as the window sets them when told.
    bool undoEnabled = false;
    bool redoEnabled = false;

    void ChangeUndoState() override
    {
        ++undoStateChanges;
        undoEnabled = album_.CanUndo();
    }
    void ChangeRedoState() override
    {
        ++redoStateChanges;
        redoEnabled = album_.CanRedo();
    }
    void PhotosChanged() override
    {
        ++photosChanges;
        ShowSelection();
    }
    void PhotoMoved(int32_t FromIndex, int32_t ToIndex) override { moves.emplace_back(FromIndex, ToIndex); }
    void HeaderChanged() override { ++headerChanges; }
    void MovedFilesChanged() override { ++movedFilesChanges; }
    bool AskYesNo(const QString& Question) override
    {
        asked << Question;
        return false;
    }

    // Forgets what it was told.
    void Forget()
    {
        undoStateChanges = redoStateChanges = photosChanges = headerChanges = movedFilesChanges = 0;
        moves.clear();
        asked.clear();
    }

    // The selection count and the current item, as the photo list shows them.
    void ShowSelection()
    {
        int32_t first = 0;
        album_.SelectedCount = 0;
        for (int32_t i = 1; i <= album_.PhotosUpperBound(); ++i)
            if (album_.Photos()[size_t(i)]->Selected && ++album_.SelectedCount == 1)
                first = i;
        album_.Album_MarkedPhoto = album_.SelectedCount == 1 ? first : 0;
    }

private:
    AlbumDocument& album_;
};

class UndoAlbumFixture : public ::testing::Test {
protected:
    void SetUp() override { album_.SetView(&view_); }

    AlbumDocument& Album() { return album_; }
    RecordingView& View() { return view_; }
    const std::vector<std::shared_ptr<CPhoto>>& Photos() const { return album_.Photos(); }
    CPhoto& At(int index) { return *album_.Photos().at(size_t(index)); }
    int Count() const { return album_.PhotosUpperBound(); }

    void MakeAlbum(int count)
    {
        QStringList names;
        for (int i = 1; i <= count; ++i)
            names << QString::number(i);
        MakeAlbum(names);
    }

    void MakeAlbum(const QStringList& names)
    {
        album_.ResetAlbum();
        for (const QString& name : names) {
            auto photo = std::make_shared<CPhoto>();
            photo->Caption = name;
            photo->ThumbNailIndex = int32_t(Photos().size()) * 10;
            album_.AppendPhoto(photo);
        }
        album_.Album_Changed = false;
        album_.Album_MarkedPhoto = 0;
        album_.SelectedCount = 0;
        view_.Forget();
    }

    // The captions of the items in order, joined by ",".
    QString Order() const
    {
        QStringList captions;
        for (int i = 1; i <= Count(); ++i)
            captions << (Photos()[size_t(i)] ? Photos()[size_t(i)]->Caption : QStringLiteral("-"));
        return captions.join(QLatin1Char(','));
    }

    // Selects exactly the given items, as a click in the photo list does.
    void Select(std::initializer_list<int> indexes)
    {
        for (int i = 1; i <= Count(); ++i)
            At(i).Selected = false;
        for (int i : indexes)
            At(i).Selected = true;
        view_.ShowSelection();
    }

    std::vector<int> SelectedIndexes()
    {
        std::vector<int> result;
        for (int i = 1; i <= Count(); ++i)
            if (At(i).Selected)
                result.push_back(i);
        return result;
    }

    std::vector<std::shared_ptr<CPhoto>> Items() const { return {Photos().begin() + 1, Photos().end()}; }

private:
    AlbumDocument album_;
    RecordingView view_{album_};
};
