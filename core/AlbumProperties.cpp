#include "core/AlbumProperties.h"

#include "shell/frmMain.h"

#include <QHash>

namespace AlbumProperties {

namespace {

using propvalue_detail::GetField;
using propvalue_detail::SetField;

#define KORVI_ALBUM_FIELD(member, key)                                                                       \
    Accessor                                                                                                 \
    {                                                                                                        \
        QStringLiteral(#member), QStringLiteral(key), &GetField<frmMain, &frmMain::member>,                  \
            &SetField<frmMain, &frmMain::member>                                                             \
    }

std::vector<Accessor> MakeTable()
{
    return {
        KORVI_ALBUM_FIELD(Album_Header_Caption, "Caption"),
        KORVI_ALBUM_FIELD(Album_Header_Comment, "Comment"),
        KORVI_ALBUM_FIELD(Album_CoverName, "Cover"),
        KORVI_ALBUM_FIELD(Album_DefPath, "DefPath"),
        KORVI_ALBUM_FIELD(Album_MediumDescription, "MediumDescription"),
        KORVI_ALBUM_FIELD(Album_Header_BgColor, "BgColor"),
        KORVI_ALBUM_FIELD(Album_Header_Animation, "Animation"),
        KORVI_ALBUM_FIELD(Album_Header_TitleFmt, "TitleFormat"),
        KORVI_ALBUM_FIELD(Album_Header_StretchSmall, "StretchSmall"),
        KORVI_ALBUM_FIELD(Album_Infinite, "Infinite"),
        KORVI_ALBUM_FIELD(Album_TitleFontName, "TitleFontName"),
        KORVI_ALBUM_FIELD(Album_TitleFontSize, "TitleFontSize"),
        KORVI_ALBUM_FIELD(Album_TitleFontStyle, "TitleFontStyle"),
        KORVI_ALBUM_FIELD(Album_SubtitleFontName, "SubtitleFontName"),
        KORVI_ALBUM_FIELD(Album_SubtitleFontSize, "SubtitleFontSize"),
        KORVI_ALBUM_FIELD(Album_SubtitleFontStyle, "SubtitleFontStyle"),
        KORVI_ALBUM_FIELD(Album_PhotosPerSinglePage, "PhotosPerSinglePage"),
        KORVI_ALBUM_FIELD(Album_PhotosPerDoublePage, "PhotosPerDoublePage"),
    };
}

#undef KORVI_ALBUM_FIELD

struct Lookup {
    std::vector<Accessor> table = MakeTable();
    QHash<QString, const Accessor*> byName;
    QHash<QString, const Accessor*> byKey;
    Lookup()
    {
        for (const Accessor& a : table) {
            byName.insert(a.name.toLower(), &a);
            byKey.insert(a.key.toLower(), &a);
        }
    }
};

const Lookup& TheLookup()
{
    static const Lookup lookup;
    return lookup;
}

} // namespace

const std::vector<Accessor>& Table()
{
    return TheLookup().table;
}

const Accessor* Find(QStringView name)
{
    return TheLookup().byName.value(name.toString().toLower(), nullptr);
}

const Accessor* FindKey(QStringView key)
{
    return TheLookup().byKey.value(key.toString().toLower(), nullptr);
}

PropValue Get(const frmMain& form, QStringView name)
{
    const Accessor* a = Find(name);
    return a ? a->get(form) : PropValue();
}

bool Set(frmMain& form, QStringView name, const PropValue& value)
{
    const Accessor* a = Find(name);
    return a && a->set(form, value);
}

} // namespace AlbumProperties
