#pragma once
// Whether every caption of a window is shown whole: the text of each push
// button, check box, option button and label, measured at the font the
// control draws with, against the room the control gives it.
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <algorithm>

namespace testsupport {

// The text a control shows: without the "&" that marks its access key.
inline QString ShownText(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

// The captions of the window that do not fit their controls, each as
// "<form>: "<text>" needs <n> px, has <m> px". Controls without a text, or
// without any size yet, are left aside; with `shownOnly`, also those the
// window does not show.
inline QStringList CaptionsCutOff(const QWidget* window, const QString& form, bool shownOnly = false)
{
    auto aside = [&](const QWidget* control) { return shownOnly && !control->isVisibleTo(window); };
    QStringList cut;
    auto note = [&](const QString& text, int needed, int room, const char* unit) {
        if (needed > room)
            cut << QStringLiteral("%1: \"%2\" needs %3 %5, has %4 %5")
                       .arg(form, text)
                       .arg(needed)
                       .arg(room)
                       .arg(QString::fromLatin1(unit));
    };
    for (const QPushButton* button : window->findChildren<QPushButton*>()) {
        const QString text = ShownText(button->text());
        if (text.trimmed().isEmpty() || button->width() <= 0 || aside(button))
            continue;
        const QStyle* style = button->style();
        QStyleOptionButton option;
        option.initFrom(button);
        const int margins = style->pixelMetric(QStyle::PM_ButtonMargin, &option, button) +
                            2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
        int needed = 0;
        for (const QString& line : text.split(u'\n'))
            needed = std::max(needed, button->fontMetrics().horizontalAdvance(line));
        note(text, needed + margins, button->width(), "px");
    }
    for (const QAbstractButton* box : window->findChildren<QAbstractButton*>()) {
        if (!qobject_cast<const QCheckBox*>(box) && !qobject_cast<const QRadioButton*>(box))
            continue;
        const QString text = ShownText(box->text());
        if (text.trimmed().isEmpty() || box->width() <= 0 || aside(box))
            continue;
        note(text, box->sizeHint().width(), box->width(), "px");
    }
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        const QString text = label->text();
        if (text.trimmed().isEmpty() || label->width() <= 0 || label->height() <= 0 || aside(label) ||
            label->textFormat() == Qt::RichText || Qt::mightBeRichText(text))
            continue;
        const QRect room = label->contentsRect();
        if (label->wordWrap()) {
            // Wrapped: its lines must fit the height.
            note(text, label->heightForWidth(label->width()), label->height(), "px high");
        } else {
            // A label marks an access key only for the control it names.
            const QString shown = label->buddy() ? ShownText(text) : text;
            int needed = 0;
            for (const QString& line : shown.split(u'\n'))
                needed = std::max(needed, label->fontMetrics().horizontalAdvance(line));
            note(shown, needed + 2 * label->margin(), room.width(), "px");
        }
    }
    return cut;
}

} // namespace testsupport
