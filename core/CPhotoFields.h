#pragma once
// The public fields of an album item, one row a field. The rows make CPhoto's
// fields with the values of a new item, the album file's item keys for the
// reader and the writer, and the accessors by name that undo uses, so a new
// item field is one new row here. The file name stands apart: CPhoto keeps it
// behind SetFileName.
//
//   X(type, name, reset, key, value, writeIf, filePos)
//   type     the C++ type of the field         name    the field, and its property name
//   reset    the value of a new item
//   key      the album file's item key; "" for a field that is never stored
//   value    how the file holds the value (a value form of core/frmMainAlbumFormat.cpp)
//   writeIf  when the writer puts the key out, a condition on the value `v`
//            and the item `p`
//   filePos  the place of the key among the item keys the writer puts out
//            (FileName is 3); 0 for a field that is never stored
//
// The rows stand in the order of CPhoto's fields.

#define KORVI_ITEM_FIELDS(X)                                                                                 \
    /* caption; the text of a subtitle */                                                                    \
    X(QString, Caption, QString(), "Caption", TextValue, !v.isEmpty(), 1)                                    \
    /* empty = built-in font */                                                                              \
    X(QString, CaptionFontName, QString(), "CaptionFontName", TextValue, !v.isEmpty(), 30)                   \
    /* -1 = built-in size */                                                                                 \
    X(int32_t, CaptionFontSize, -1, "CaptionFontSize", FontSizeValue, v >= 0, 31)                            \
    /* 1 bold, 2 italic, 4 underlined, 8 struck, 16 shadowed, 32 outlined; -1 = built-in */                  \
    X(int32_t, CaptionFontStyle, -1, "CaptionFontStyle", FontStyleValue, v >= 0, 32)                         \
    /* cell (from 1) in the thumbnail strip; 0 = none yet, -1 = can have none */                             \
    X(int32_t, ThumbNailIndex, 0, "ThumbNailIndex", ThumbnailValue, v >= 1, 5)                               \
    /* the show skips this item */                                                                           \
    X(bool, HideInShow, false, "HideInShow", BooleanValue, v, 4)                                             \
    X(QString, Comment, QString(), "Comment", TextValue, !v.isEmpty(), 2)                                    \
    /* quarter turn, clockwise degrees: 0, 90, 180, 270 */                                                   \
    X(int32_t, Arc, 0, "Arc", QuarterTurnValue, v != 0, 6)                                                   \
    /* angle of the cut frame in degrees */                                                                  \
    X(float, CutArc, 0, "CutArc", AngleValue, v != 0, 7)                                                     \
    /* tone curve */                                                                                         \
    X(std::shared_ptr<CGradation>, Gradation, std::make_shared<CGradation>(), "Gradation", CurveValue,       \
      modAlsoInViewer::IsGradationSet(v), 8)                                                                 \
    /* may begin with the photos-folder token */                                                             \
    X(QString, SoundFile, QString(), "SoundFile", PathValue, !v.isEmpty(), 9)                                \
    /* ms; 0 = from the beginning */                                                                         \
    X(int32_t, SoundStart, 0, "SoundStart", MillisecondsValue, v != 0, 11)                                   \
    /* ms; 0 = to the end */                                                                                 \
    X(int32_t, SoundEnd, 0, "SoundEnd", MillisecondsValue, v != 0, 12)                                       \
    /* the sound stops after this many items; 0 = not limited */                                             \
    X(int32_t, SoundEndPhotos, 0, "SoundEndPhotos", ItemCountValue, v != 0, 10)                              \
    /* ms; 0 = none */                                                                                       \
    X(int32_t, SoundFadeIn, 0, "SoundFadeIn", MillisecondsValue, v != 0, 13)                                 \
    X(int32_t, SoundFadeOut, 0, "SoundFadeOut", MillisecondsValue, v != 0, 14)                               \
    X(bool, SoundRepeat, false, "SoundRepeat", BooleanValue, v, 15)                                          \
    /* margins cut away, pixels of the loaded picture */                                                     \
    X(int32_t, LeftCut, 0, "LeftCut", CutMarginValue, v != 0, 16)                                            \
    X(int32_t, TopCut, 0, "TopCut", CutMarginValue, v != 0, 17)                                              \
    X(int32_t, RightCut, 0, "RightCut", CutMarginValue, v != 0, 18)                                          \
    X(int32_t, BottomCut, 0, "BottomCut", CutMarginValue, v != 0, 19)                                        \
    /* show time in seconds; 0 = none */                                                                     \
    X(double, AutoShowNext, 0, "AutoShowNext", SecondsValue, v != 0, 20)                                     \
    /* transition 0..34; -1 = the album's */                                                                 \
    X(int32_t, Animation, -1, "Animation", TransitionValue, v != -1, 21)                                     \
    /* caption style 0..4; -1 = the album's */                                                               \
    X(int32_t, TitleFormat, -1, "TitleFormat", TitleFormatValue, v != -1, 22)                                \
    /* animated effect 0..15; 0 = none; the two after it count only with one */                              \
    X(int32_t, Funimation, 0, "Funimation", FunimationValue, v != 0, 23)                                     \
    /* seconds; 0 = runs on */                                                                               \
    X(double, FunimationStopAfter, 0, "FunimationStopAfter", SecondsValue, p.Funimation != 0 && v != 0, 24)  \
    X(bool, FunimationStopAtClick, false, "FunimationStopAtClick", BooleanValue, p.Funimation != 0 && v, 25) \
    /* 0 picture or no file, 1 video */                                                                      \
    X(int32_t, ItemType, 0, "ItemType", ItemTypeValue, v != 0, 26)                                           \
    /* percent */                                                                                            \
    X(int32_t, VideoSize, 100, "VideoSize", VideoSizeValue, v != 100, 27)                                    \
    /* player position unit; 0 = not set */                                                                  \
    X(int32_t, VideoCutStart, 0, "VideoCutStart", PositionValue, v >= 1, 28)                                 \
    X(int32_t, VideoCutEnd, 0, "VideoCutEnd", PositionValue, v >= 1, 29)                                     \
    /* selected in the photo list; never stored */                                                           \
    X(bool, Selected, false, "", BooleanValue, false, 0)                                                     \
    /* the page view starts a new page after this item */                                                    \
    X(bool, PageBreakAfter, false, "PageBreakAfter", BooleanValue, v, 33)

// Declares a row as a field of CPhoto with its value in a new item.
#define KORVI_ITEM_MEMBER(type, name, reset, key, value, writeIf, filePos) type name = reset;
