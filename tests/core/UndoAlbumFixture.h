#pragma once
// A small open album for the undo and album-operation tests: items captioned
// "1", "2", ... (or as given), each with the thumbnail cell 10 × its index, an
// empty history and a fresh main window.
#include "QStringPrint.h"
#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "platform/forms/Form.h"
#include "shell/QuietStart.h"
#include "shell/frmMain.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <vector>

class UndoAlbumFixture : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

    static void Reset() { forms::Unload<frmMain>(); }

    // The main window, loaded as after an earlier first start.
    static frmMain& Form()
    {
        return forms::IsLoaded<frmMain>() ? forms::Instance<frmMain>() : shelltest::LoadMainWindowQuietly();
    }
    // The open album: the main window's.
    static AlbumDocument& Album() { return Form().Album; }
    static auto& Photos() { return Album().Photos; }
    static CPhoto& At(int index) { return *Album().Photos.at(size_t(index)); }
    static int Count() { return int(Album().Photos.size()) - 1; }

    static void MakeAlbum(int count)
    {
        QStringList names;
        for (int i = 1; i <= count; ++i)
            names << QString::number(i);
        MakeAlbum(names);
    }

    static void MakeAlbum(const QStringList& names)
    {
        Reset();
        for (const QString& name : names) {
            auto photo = std::make_shared<CPhoto>();
            photo->Caption = name;
            photo->ThumbNailIndex = int32_t(Photos().size()) * 10;
            Photos().push_back(photo);
        }
        Form().Album.Album_Changed = false;
    }

    // The captions of the items in order, joined by ",".
    static QString Order()
    {
        QStringList captions;
        for (int i = 1; i <= Count(); ++i)
            captions << (Photos()[size_t(i)] ? Photos()[size_t(i)]->Caption : QStringLiteral("-"));
        return captions.join(QLatin1Char(','));
    }

    // Selects exactly the given items and lets the main window count them.
    static void Select(std::initializer_list<int> indexes)
    {
        for (int i = 1; i <= Count(); ++i)
            At(i).Selected = false;
        for (int i : indexes)
            At(i).Selected = true;
        Form().SelsChanged(false, false);
    }

    static std::vector<int> SelectedIndexes()
    {
        std::vector<int> result;
        for (int i = 1; i <= Count(); ++i)
            if (At(i).Selected)
                result.push_back(i);
        return result;
    }

    static std::vector<std::shared_ptr<CPhoto>> Items() { return {Photos().begin() + 1, Photos().end()}; }
};
