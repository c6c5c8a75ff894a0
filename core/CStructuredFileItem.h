#pragma once
// A node of a structured file: a group or a property.

class CStructuredFileItem {
public:
    virtual ~CStructuredFileItem() = default;
    virtual bool IsGroup() const { return false; }
};
