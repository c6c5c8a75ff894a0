/*
 * Converts between PropValue variants and the typed fields of a CPhoto, and finds those fields by
 * name. Get and Set look up a row in one table built on first use and call its function pointers;
 * the field's type picks the ToProp or FromProp overload behind them. A failed conversion returns
 * false before anything is written, so a refused value leaves the field as it was.
 */
#include "core/PhotoProperties.h"

#include "core/CGradation.h"
#include "core/CPhoto.h"
#include "platform/sys/Convert.h"

#include <algorithm>
#include <cmath>
#include <limits>

bool PropToBool(const PropValue& value, bool& out)
{
    if (const bool* b = std::get_if<bool>(&value))
        out = *b;
    else if (const int32_t* i = std::get_if<int32_t>(&value))
        out = *i != 0;
    else if (const double* d = std::get_if<double>(&value))
        out = *d != 0;
    else
        return false;
    return true;
}

bool PropToInt(const PropValue& value, int32_t& out)
{
    // Conversion runs one way: a number can become a Boolean, but a bool held in the value fails
    // here and in PropToDouble.
    if (const int32_t* i = std::get_if<int32_t>(&value))
        out = *i;
    else if (const double* d = std::get_if<double>(&value))
        out = sys::CLng(*d);
    else
        return false;
    return true;
}

bool PropToDouble(const PropValue& value, double& out)
{
    if (const int32_t* i = std::get_if<int32_t>(&value))
        out = *i;
    else if (const double* d = std::get_if<double>(&value))
        out = *d;
    else
        return false;
    return true;
}

bool PropToText(const PropValue& value, QString& out)
{
    if (const QString* s = std::get_if<QString>(&value)) {
        out = *s;
        return true;
    }
    return false;
}

namespace propvalue_detail {

bool FromProp(const PropValue& value, bool& field)
{
    return PropToBool(value, field);
}

bool FromProp(const PropValue& value, int16_t& field)
{
    int32_t v = 0;
    if (!PropToInt(value, v))
        return false;
    // Clamping comes before the cast: 40000 becomes 32767, where the bare cast would wrap to
    // -25536.
    field = int16_t(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX));
    return true;
}

bool FromProp(const PropValue& value, int32_t& field)
{
    return PropToInt(value, field);
}

bool FromProp(const PropValue& value, float& field)
{
    double v = 0;
    // The range is tested while the value is still a double, because casting one beyond float's
    // range is undefined. So 1e39 is refused, as are NaN and the infinities.
    if (!PropToDouble(value, v) || !std::isfinite(v) || std::abs(v) > std::numeric_limits<float>::max())
        return false;
    field = float(v);
    return true;
}

bool FromProp(const PropValue& value, double& field)
{
    double v = 0;
    if (!PropToDouble(value, v) || !std::isfinite(v))
        return false;
    field = v;
    return true;
}

bool FromProp(const PropValue& value, QString& field)
{
    return PropToText(value, field);
}

bool FromProp(const PropValue& value, std::shared_ptr<CGradation>& field)
{
    const auto* g = std::get_if<std::shared_ptr<CGradation>>(&value);
    // A null pointer fails like a wrong kind. On success the field shares the curve object with
    // the value; nothing is duplicated.
    if (!g || !*g)
        return false;
    field = *g;
    return true;
}

} // namespace propvalue_detail

namespace PhotoProperties {

namespace {

using propvalue_detail::GetField;
using propvalue_detail::SetField;

#define KORVI_PHOTO_ACCESSOR(type, name, reset, key, value, writeIf, filePos)                                \
    Accessor{QStringLiteral(#name), &GetField<CPhoto, &CPhoto::name>, &SetField<CPhoto, &CPhoto::name>},

std::vector<Accessor> MakeTable()
{
    std::vector<Accessor> table{KORVI_ITEM_FIELDS(KORVI_PHOTO_ACCESSOR)};
    // The file name, kept behind SetFileName, and where it lies.
    table.push_back(Accessor{QStringLiteral("FileName"),
                             [](const CPhoto& p) { return PropValue(p.FileName()); },
                             [](CPhoto& p, const PropValue& v) {
                                 QString text;
                                 if (!PropToText(v, text))
                                     return false;
                                 p.SetFileName(text);
                                 return true;
                             }});
    // The null setter marks the row as read-only; Set tests for it before calling.
    table.push_back(Accessor{QStringLiteral("InPhotoFld"),
                             [](const CPhoto& p) { return PropValue(p.InPhotoFld()); }, nullptr});
    return table;
}

#undef KORVI_PHOTO_ACCESSOR

// The member order matters: byName stores pointers to the elements of table, so table must be
// built first and must not grow or be replaced afterwards. A copied Lookup would still point into
// the original's rows.
struct Lookup {
    std::vector<Accessor> table = MakeTable();
    propvalue_detail::CaseBlindIndex<Accessor> byName{table, &Accessor::name};
};

const Lookup& TheLookup()
{
    // One const instance lives until program exit, which keeps the pointers returned by Find
    // valid.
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

PropValue Get(const CPhoto& photo, QStringView name)
{
    const Accessor* a = Find(name);
    return a ? a->get(photo) : PropValue();
}

bool Set(CPhoto& photo, QStringView name, const PropValue& value)
{
    const Accessor* a = Find(name);
    return a && a->set && a->set(photo, value);
}

} // namespace PhotoProperties
