#pragma once
// Comparing texts in the collation order of the user's locale.

#include <QString>

#include <memory>

class QCollator;

namespace sys {

// Compares texts in the locale's collation order, without regard to case.
// Made once for a whole sort.
class TextOrder {
public:
    TextOrder();
    ~TextOrder();
    TextOrder(const TextOrder&) = delete;
    TextOrder& operator=(const TextOrder&) = delete;

    // Below 0 when a sorts before b, 0 when they sort alike, above 0 after.
    int Compare(const QString& a, const QString& b) const;

private:
    std::unique_ptr<QCollator> collator_;
};

// Compares names as a German reader files them: without regard to case, an
// umlaut with its base letter ("Ägypten" before "Zypern", "ß" as "ss"), the
// letters without one as the letters they are read as ("Ærø" as "aero",
// "Ørsted" as "orsted", "ﬁsch" as "fisch"), and a run of digits by its value
// ("Rest2" before "Rest10", "9" before "10"). A name whose accents are written
// after their letters ("A\u0308gypten") files as the composed name. Fast
// enough for folders of many thousand files.
int CompareNames(const QString& a, const QString& b);

// Orders two names as CompareNames does.
inline bool NameLess(const QString& a, const QString& b)
{
    return CompareNames(a, b) < 0;
}

} // namespace sys
