#pragma once
// A property line of a structured file: Name=Value, or the name alone.

#include "core/CStructuredFileItem.h"

#include <QString>

class CStructuredFileProp : public CStructuredFileItem {
public:
    QString Name;
    QString Value;

    CStructuredFileProp() = default;
    CStructuredFileProp(const QString& name, const QString& value) : Name(name), Value(value) {}
    bool IsGroup() const override { return false; }
};
