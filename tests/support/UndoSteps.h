#pragma once
// The newest undo step of an album as text, entry by entry:
// "Action Item Prop=Value" joined by "; " (a missing value leaves "=" out,
// an object shows as its kind), for comparing against the entries an edit
// must file.
#include "core/AlbumDocument.h"
#include "core/CGradation.h"

#include <QString>
#include <QStringList>
#include <variant>

namespace testsupport {

inline QString DescribeUndoValue(const PropValue& value)
{
    struct Visitor {
        QString operator()(std::monostate) const { return QString(); }
        QString operator()(bool v) const { return v ? QStringLiteral("True") : QStringLiteral("False"); }
        QString operator()(int32_t v) const { return QString::number(v); }
        QString operator()(double v) const { return QString::number(v); }
        QString operator()(const QString& v) const { return QLatin1Char('"') + v + QLatin1Char('"'); }
        QString operator()(const std::shared_ptr<CGradation>& v) const
        {
            return v ? (v->IsSet() ? QStringLiteral("curve") : QStringLiteral("identity"))
                     : QStringLiteral("null");
        }
        QString operator()(const std::shared_ptr<CPhoto>&) const { return QStringLiteral("item"); }
    };
    return std::visit(Visitor{}, value);
}

inline QString NewestUndoStep(const AlbumDocument& Album)
{
    const CUndoList& list = Album.UndoSteps();
    const std::shared_ptr<CUndoStep> step = list.Count() > 0 ? list.Item(list.Count()) : nullptr;
    if (!step)
        return QStringLiteral("(none)");
    QStringList entries;
    for (int32_t e = 1; e <= step->Count(); ++e) {
        QString entry = QStringLiteral("%1 %2").arg(step->Action(e)).arg(step->Item(e));
        if (!step->Prop(e).isEmpty())
            entry += QLatin1Char(' ') + step->Prop(e);
        if (!std::holds_alternative<std::monostate>(step->Value(e)))
            entry += QLatin1Char('=') + DescribeUndoValue(step->Value(e));
        entries << entry;
    }
    return entries.join(QStringLiteral("; "));
}

} // namespace testsupport
