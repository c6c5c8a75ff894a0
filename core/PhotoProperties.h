#pragma once
// Reading and writing the properties of an album item by name. One table
// holds every public field of CPhoto in declaration order, then FileName and
// the read-only InPhotoFld; names are found without regard to case.

#include <QHash>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

class CGradation;
class CPhoto;

// A value read from or written to a named property, or held by an undo
// entry: missing (std::monostate), a Boolean, a whole number, a point number,
// a text, or an object held by reference (a tone curve or an album item).
using PropValue = std::variant<std::monostate, bool, int32_t, double, QString, std::shared_ptr<CGradation>,
                               std::shared_ptr<CPhoto>>;

// Conversions used by the setters: whole and point numbers convert into each
// other (rounded half to even where a whole number is wanted, clamped to the
// field's range), a number gives a Boolean (not 0 = True); anything else fails.
bool PropToBool(const PropValue& value, bool& out);
bool PropToInt(const PropValue& value, int32_t& out);
bool PropToDouble(const PropValue& value, double& out);
bool PropToText(const PropValue& value, QString& out);

namespace propvalue_detail {

// Field <-> value, for the accessor tables.
inline PropValue ToProp(bool v)
{
    return v;
}
inline PropValue ToProp(int16_t v)
{
    return int32_t(v);
}
inline PropValue ToProp(int32_t v)
{
    return v;
}
inline PropValue ToProp(float v)
{
    return double(v);
}
inline PropValue ToProp(double v)
{
    return v;
}
inline PropValue ToProp(const QString& v)
{
    return v;
}
inline PropValue ToProp(const std::shared_ptr<CGradation>& v)
{
    return v;
}

bool FromProp(const PropValue& value, bool& field);
bool FromProp(const PropValue& value, int16_t& field);
bool FromProp(const PropValue& value, int32_t& field);
bool FromProp(const PropValue& value, float& field);
bool FromProp(const PropValue& value, double& field);
bool FromProp(const PropValue& value, QString& field);
bool FromProp(const PropValue& value, std::shared_ptr<CGradation>& field); // never null

// The rows of an accessor table by one of their texts (name or file key),
// found without regard to case.
template <class Accessor> class CaseBlindIndex {
public:
    CaseBlindIndex(const std::vector<Accessor>& table, QString Accessor::*text)
    {
        for (const Accessor& row : table)
            rows_.insert((row.*text).toLower(), &row);
    }
    // Null when no row has the text.
    const Accessor* Find(QStringView text) const { return rows_.value(text.toString().toLower(), nullptr); }

private:
    QHash<QString, const Accessor*> rows_;
};

template <class C, auto Member> PropValue GetField(const C& object)
{
    return ToProp(object.*Member);
}

template <class C, auto Member> bool SetField(C& object, const PropValue& value)
{
    return FromProp(value, object.*Member);
}

} // namespace propvalue_detail

namespace PhotoProperties {

struct Accessor {
    QString name;
    PropValue (*get)(const CPhoto& photo);
    // Null for a read-only property. False when the value has the wrong kind
    // (the item is then unchanged).
    bool (*set)(CPhoto& photo, const PropValue& value);
};

// The accessors in declaration order.
const std::vector<Accessor>& Table();

// The accessor of a name, without regard to case; null when there is none.
const Accessor* Find(QStringView name);

// The value of the named property; missing for an unknown name.
PropValue Get(const CPhoto& photo, QStringView name);

// Sets the named property; false for an unknown or read-only name or a value
// of the wrong kind.
bool Set(CPhoto& photo, QStringView name, const PropValue& value);

} // namespace PhotoProperties
