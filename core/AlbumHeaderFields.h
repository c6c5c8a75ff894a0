#pragma once
// The album header, one row a field. The rows make the album document's members
// (AlbumDocument), the AlbumHeader record, the reset when an album opens, the album
// file's reader and writer, and the accessors by name that undo uses, so a
// new header field is one new row here.
//
//   X(type, member, field, key, reset, value, writeIf, filePos)
//   type     the C++ type of the field
//   member   the album document's member       field   the AlbumHeader member
//   key      the album file's header key        reset   the value an album starts from
//   value    how the file holds the value (a value form of core/AlbumFileFormat.cpp)
//   writeIf  when the writer puts the key out, a condition on the value `v`
//   filePos  the place of the key among the header keys the writer puts out
//            (the viewer's keys follow DefPath)
//
// The rows stand in the order of the album document's members. The comment's
// line breaks are held as "|".

#include <QString>

#include <cstdint>

#define KORVI_ALBUM_HEADER_FIELDS(X)                                                                         \
    X(QString, Album_Header_Caption, Caption, "Caption", QString(), TextValue, true, 1)                      \
    X(QString, Album_Header_Comment, Comment, "Comment", QString(), CommentValue, true, 2)                   \
    X(QString, Album_CoverName, CoverName, "Cover", QString(), TextValue, true, 3)                           \
    X(QString, Album_DefPath, DefPath, "DefPath", QString(), FolderValue, true, 4)                           \
    X(QString, Album_MediumDescription, MediumDescription, "MediumDescription", QString(), TextValue,        \
      !v.isEmpty(), 5)                                                                                       \
    X(int32_t, Album_Header_BgColor, BgColor, "BgColor", -1, ColorValue, v != -1, 7)                         \
    X(int32_t, Album_Header_Animation, Animation, "Animation", -1, TransitionValue, v != -1, 8)              \
    X(int32_t, Album_Header_TitleFmt, TitleFmt, "TitleFormat", -1, TitleFormatValue, v != -1, 9)             \
    X(int16_t, Album_Header_StretchSmall, StretchSmall, "StretchSmall", -1, SignValue, v != -1, 6)           \
    X(bool, Album_Infinite, Infinite, "Infinite", false, FlagValue, v, 10)                                   \
    X(QString, Album_TitleFontName, TitleFontName, "TitleFontName", QString(), TextValue, !v.isEmpty(), 11)  \
    X(int32_t, Album_TitleFontSize, TitleFontSize, "TitleFontSize", -1, FontSizeValue, v >= 0, 12)           \
    X(int32_t, Album_TitleFontStyle, TitleFontStyle, "TitleFontStyle", -1, FontStyleValue, v >= 0, 13)       \
    X(QString, Album_SubtitleFontName, SubtitleFontName, "SubtitleFontName", QString(), TextValue,           \
      !v.isEmpty(), 14)                                                                                      \
    X(int32_t, Album_SubtitleFontSize, SubtitleFontSize, "SubtitleFontSize", -1, FontSizeValue, v >= 0, 15)  \
    X(int32_t, Album_SubtitleFontStyle, SubtitleFontStyle, "SubtitleFontStyle", -1, FontStyleValue, v >= 0,  \
      16)                                                                                                    \
    X(int32_t, Album_PhotosPerSinglePage, PhotosPerSinglePage, "PhotosPerSinglePage", 3, SinglePageValue,    \
      v != 3, 17)                                                                                            \
    X(int32_t, Album_PhotosPerDoublePage, PhotosPerDoublePage, "PhotosPerDoublePage", 4, DoublePageValue,    \
      v != 4, 18)

// Declares a row as a member with its reset value: of the album document, of AlbumHeader.
#define KORVI_ALBUM_HEADER_MEMBER(type, member, field, key, reset, value, writeIf, filePos)                  \
    type member = reset;
#define KORVI_ALBUM_HEADER_FIELD(type, member, field, key, reset, value, writeIf, filePos) type field = reset;
