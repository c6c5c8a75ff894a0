#pragma once
// Reading and writing the header properties of the open album (members of the
// album document) by name, made from the rows of core/AlbumHeaderFields.h in
// the order of the album header: the member name ("Album_Header_Caption") and the
// album file's header key ("Caption"); names are found without regard to case.

#include "core/PhotoProperties.h"

#include <QString>
#include <QStringView>
#include <vector>

class AlbumDocument;

namespace AlbumProperties {

struct Accessor {
    QString name; // member name of the album document
    QString key;  // header key of the album file
    PropValue (*get)(const AlbumDocument& album);
    bool (*set)(AlbumDocument& album, const PropValue& value); // false: wrong kind, nothing changed
};

const std::vector<Accessor>& Table();

// By member name ("Album_CoverName"), without regard to case; null when none.
const Accessor* Find(QStringView name);
// By header key ("Cover"), without regard to case; null when none.
const Accessor* FindKey(QStringView key);

// The value of the named member; missing for an unknown name.
PropValue Get(const AlbumDocument& album, QStringView name);
// Sets the named member; false for an unknown name or a value of the wrong kind.
bool Set(AlbumDocument& album, QStringView name, const PropValue& value);

} // namespace AlbumProperties
