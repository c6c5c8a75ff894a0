#include "core/AlbumProperties.h"

#include "core/AlbumDocument.h"

#include <QHash>

namespace AlbumProperties {

namespace {

using propvalue_detail::GetField;
using propvalue_detail::SetField;

#define KORVI_ALBUM_ACCESSOR(type, member, field, key, reset, value, writeIf, filePos)                       \
    Accessor{QStringLiteral(#member), QStringLiteral(key), &GetField<AlbumDocument, &AlbumDocument::member>, \
             &SetField<AlbumDocument, &AlbumDocument::member>},

std::vector<Accessor> MakeTable()
{
    return {KORVI_ALBUM_HEADER_FIELDS(KORVI_ALBUM_ACCESSOR)};
}

#undef KORVI_ALBUM_ACCESSOR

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

PropValue Get(const AlbumDocument& album, QStringView name)
{
    const Accessor* a = Find(name);
    return a ? a->get(album) : PropValue();
}

bool Set(AlbumDocument& album, QStringView name, const PropValue& value)
{
    const Accessor* a = Find(name);
    return a && a->set(album, value);
}

} // namespace AlbumProperties
