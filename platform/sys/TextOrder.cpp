#include "platform/sys/TextOrder.h"

#include <QCollator>

namespace sys {

TextOrder::TextOrder() : collator_(std::make_unique<QCollator>())
{
    collator_->setCaseSensitivity(Qt::CaseInsensitive);
}

TextOrder::~TextOrder() = default;

int TextOrder::Compare(const QString& a, const QString& b) const
{
    return collator_->compare(a, b);
}

} // namespace sys
