/*
 * Expands the album header rows into a table of getters and setters, so that header values can be
 * reached by name at run time. The table and its two indexes are built together on first use and
 * shared by every lookup. Get and Set go through Find and then call the accessor on the album
 * given.
 */
#include "core/AlbumProperties.h"

#include "core/AlbumDocument.h"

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

// Members are initialised in the order they are declared, so table must stay first: both indexes
// are made from it.
struct Lookup {
    std::vector<Accessor> table = MakeTable();
    propvalue_detail::CaseBlindIndex<Accessor> byName{table, &Accessor::name};
    propvalue_detail::CaseBlindIndex<Accessor> byKey{table, &Accessor::key};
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
    return TheLookup().byName.Find(name);
}

const Accessor* FindKey(QStringView key)
{
    return TheLookup().byKey.Find(key);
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
