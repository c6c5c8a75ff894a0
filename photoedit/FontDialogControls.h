#pragma once
// What the cover font dialog and the caption font dialog share: the font
// and size lists, the style boxes, the preview box and the buttons, their
// layout, the preview font taken from the controls and the rules by which a
// chosen name and size are stored (a default is stored as "" or -1).
//
// A font dialog derives from its modal form first and from this second, so
// the controls are made on the form.

#include "controls/ctlButton.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class FontDialogControls {
public:
    explicit FontDialogControls(forms::Form* form);
    FontDialogControls(const FontDialogControls&) = delete;
    FontDialogControls& operator=(const FontDialogControls&) = delete;

    forms::Label Label1;
    forms::ComboBox cmbFont; // installed fonts, list always open, sorted; typing allowed
    forms::Label Label2;
    forms::ComboBox cmbFontSize; // sizes 8 .. 150, list always open; typing allowed
    forms::CheckBox chkBold;
    forms::CheckBox chkItalic;
    forms::CheckBox chkUnderlined;
    forms::CheckBox chkStrike;
    forms::PictureBox picPreview;
    ctlButton btnOK;
    ctlButton btnCancel;
    ctlButton btnReset;
    ctlButton btnHelp;

    // The built-in font of what the dialog edits.
    QString DefaultName = QStringLiteral("Times New Roman");
    int32_t DefaultSize = 22;
    // The text the preview shows.
    QString SampleText;
    // Set while the dialog fills its own controls: the change handlers do nothing.
    bool Updating = false;
    // Raised by every change of the controls (not while Updating).
    std::function<void()> Changed;

    // The text shown when there is no text of the album's own.
    static QString StandardSample() { return QStringLiteral("AaBbCcDdÄäÖöß01234!?"); }
    // The style check boxes in bit order (1, 2, 4, 8).
    forms::CheckBox* StyleBox(int32_t bit);

    // Fills the font list (once per run) and the size list.
    void FillLists();
    // The preview's font from the controls: name, size (an unusable size
    // text leaves it), the four styles (a grey box gives the built-in style,
    // italic only). Then the place at which the sample lies centred.
    void SetPreviewFont(int32_t& x, int32_t& y);

    // The name to store from the font text: none when the text is empty;
    // "" for the default name in any letter case and with blanks around it.
    std::optional<QString> NameToStore() const;
    // The size to store from the size text: none unless it is a number of at
    // least 1; -1 for the default size.
    std::optional<int32_t> SizeToStore() const;

private:
    std::optional<int32_t> WholeSize() const;
};
