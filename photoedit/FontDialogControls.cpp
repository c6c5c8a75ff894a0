/*
 * Builds the controls of a font dialog and translates between them, the preview and the stored
 * values. The constructor lays them out and ties the lists and style boxes to one handler, which
 * passes a change on to Changed unless Updating is set. FillLists supplies the choices,
 * SetPreviewFont reads the controls for the preview, and NameToStore and SizeToStore read the same
 * texts for saving.
 */
#include "photoedit/FontDialogControls.h"

#include "core/CStringStack.h"
#include "gfx/modKorviIcons.h"
#include "platform/forms/AccessKey.h"
#include "platform/sys/Convert.h"

namespace {

// Font sizes beyond this cannot be made; the default size stands in.
constexpr int32_t kLargestSize = 1638;

} // namespace

FontDialogControls::FontDialogControls(forms::Form* form)
    : Label1(form, QStringLiteral("Schrift&art:")), cmbFont(form, forms::vbComboSimple),
      Label2(form, QStringLiteral("Schrift&größe:")), cmbFontSize(form, forms::vbComboSimple),
      chkBold(form, QStringLiteral("&Fett")), chkItalic(form, QStringLiteral("&Kursiv ")),
      chkUnderlined(form, QStringLiteral("&Unterstrichen")), chkStrike(form, QStringLiteral("&Durchgestrichen")),
      picPreview(form), btnOK(form, QStringLiteral("btnOK")), btnCancel(form, QStringLiteral("btnCancel")),
      btnReset(form, QStringLiteral("btnReset")), btnHelp(form, QStringLiteral("btnHelp"))
{
    Label1.SetBackStyle(forms::vbTransparent);
    Label1.Move(12, 12, 209, 18);
    forms::SetAccessKeyFor(Label1, &cmbFont);
    cmbFont.SetSorted(true);
    cmbFont.Move(12, 32, 209, 145);
    Label2.SetBackStyle(forms::vbTransparent);
    Label2.Move(232, 12, 73, 18);
    forms::SetAccessKeyFor(Label2, &cmbFontSize);
    cmbFontSize.Move(232, 32, 73, 145);
    // The four boxes stand 24 apart, at 32, 56, 80 and 104.
    int32_t row = 0;
    for (forms::CheckBox* box : {&chkBold, &chkItalic, &chkUnderlined, &chkStrike})
        box->Move(318, 32 + 24 * row++, 135, 20);

    picPreview.SetBorderStyle(1);
    picPreview.SetAutoRedraw(true);
    picPreview.Move(12, 190, 441, 73);

    btnOK.SetCaption(QStringLiteral("OK"));
    btnCancel.SetCaption(QStringLiteral("Abbrechen"));
    btnReset.SetCaption(QStringLiteral("Auf Standard zurücksetzen"));
    btnHelp.SetCaption(QStringLiteral("Hilfe"));
    btnReset.Move(12, 276, 172, 28);
    btnOK.Move(189, 276, 84, 28);
    btnCancel.Move(279, 276, 84, 28);
    btnHelp.Move(369, 276, 84, 28);
    btnOK.SetDefault(true);
    btnCancel.SetCancel(true);

    // Both members are tested when a change arrives, so the dialog can set Changed after this
    // constructor has run. The handler keeps a pointer to this object, which therefore has to stay
    // where it is.
    const auto changed = [this] {
        if (!Updating && Changed)
            Changed();
    };
    for (forms::CheckBox* box : {&chkBold, &chkItalic, &chkUnderlined, &chkStrike})
        box->Click = changed;
    cmbFont.Change = changed;
    cmbFont.Click = changed;
    cmbFontSize.Change = changed;
    cmbFontSize.Click = changed;
}

// Any other bit gives null. A caller that uses the result unchecked has to pass 1, 2, 4 or 8.
forms::CheckBox* FontDialogControls::StyleBox(int32_t bit)
{
    switch (bit) {
    case 1:
        return &chkBold;
    case 2:
        return &chkItalic;
    case 4:
        return &chkUnderlined;
    case 8:
        return &chkStrike;
    default:
        return nullptr;
    }
}

void FontDialogControls::FillLists()
{
    modKorvi::LoadFontList(true);
    cmbFont.Clear();
    // The list counts from 1. Without one the box stays empty, and a name can still be typed.
    if (modKorvi::FontList)
        for (int32_t i = 1; i <= modKorvi::FontList->Count(); ++i)
            cmbFont.AddItem(modKorvi::FontList->Item(i));
    cmbFontSize.Clear();
    const auto sizes = [this](int from, int to, int step) {
        for (int s = from; s <= to; s += step)
            cmbFontSize.AddItem(QString::number(s));
    };
    // The steps widen with the size: 9, 8, 10 and 8 entries, 35 in all.
    sizes(8, 16, 1);
    sizes(18, 32, 2);
    sizes(36, 72, 4);
    sizes(80, 150, 10);
}

// Zero and negative numbers pass through here, so both callers test for at least 1 themselves.
std::optional<int32_t> FontDialogControls::WholeSize() const
{
    double value = 0;
    if (!sys::TextToNumber(cmbFontSize.Text(), &value))
        return std::nullopt;
    return sys::CLng(value);
}

void FontDialogControls::SetPreviewFont(int32_t& x, int32_t& y)
{
    const QString name = cmbFont.Text();
    if (picPreview.FontName != name)
        picPreview.FontName = name.isEmpty() ? DefaultName : name;

    // Empty text shows the default size. "0" or "abc" keeps the size last shown, so the preview
    // holds still during typing; 40 shows as 40 and 2000 falls back to the default.
    if (cmbFontSize.Text().isEmpty()) {
        picPreview.FontSize = float(DefaultSize);
    } else if (const auto size = WholeSize(); size && *size >= 1) {
        picPreview.FontSize = float(*size <= kLargestSize ? *size : DefaultSize);
    }

    // A grey box stands for the built-in style: italic only.
    picPreview.FontBold = chkBold.Value() == forms::vbChecked;
    picPreview.FontItalic = chkItalic.Value() != forms::vbUnchecked;
    picPreview.FontUnderline = chkUnderlined.Value() == forms::vbChecked;
    picPreview.FontStrikethru = chkStrike.Value() == forms::vbChecked;

    // Measured after the font is set, since the text's extent depends on it. A box 439 wide and a
    // text 100.5 wide give 219 - 50 = 169. A text wider than the box gives a negative x and is cut
    // at both ends.
    x = sys::IntDiv(picPreview.ScaleWidth(), 2) - sys::IntDiv(sys::RoundHalfEven(picPreview.TextWidth(SampleText)), 2);
    y = sys::IntDiv(picPreview.ScaleHeight(), 2) -
        sys::IntDiv(sys::RoundHalfEven(picPreview.TextHeight(SampleText)), 2);
}

std::optional<QString> FontDialogControls::NameToStore() const
{
    const QString name = cmbFont.Text();
    if (name.isEmpty())
        return std::nullopt;
    // With the default "Times New Roman", " times new roman " gives "", which a reader can tell
    // from none.
    if (name.trimmed().toLower() == DefaultName.trimmed().toLower())
        return QString();
    return name;
}

std::optional<int32_t> FontDialogControls::SizeToStore() const
{
    const auto size = WholeSize();
    if (!size || *size < 1)
        return std::nullopt;
    // With a default of 22, "22" gives -1, "24" gives 24 and "0" has already given none.
    return *size == DefaultSize ? -1 : *size;
}
