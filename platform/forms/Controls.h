#pragma once
// The standard controls: each a thin object over a Qt widget with the
// classic members and events.

#include "platform/forms/Constants.h"
#include "platform/forms/Control.h"
#include "platform/gdi/Picture.h"

#include <QImage>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QTimer;
class QLineEdit;
class QPlainTextEdit;
class QComboBox;
class QListWidget;
class QSlider;
class QProgressBar;
class QScrollBar;

namespace forms {

// ---------------------------------------------------------------- Label

class Label : public Control {
public:
    explicit Label(Container* container = nullptr, const QString& caption = QString());
    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    // vbLeftJustify, vbRightJustify, vbCenter.
    int Alignment() const { return alignment_; }
    void SetAlignment(int alignment);
    // The label takes the size of its text (with WordWrap: only its height).
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool wrap);
    // vbTransparent (0) or vbOpaque (1, filled with BackColor).
    int BackStyle() const { return backStyle_; }
    void SetBackStyle(int style);
    // 0: none; 1: a single sunken frame.
    void SetBorderStyle(int style);

protected:
    bool RaisesOwnClick() const override { return true; }
    void FontChanged() override { Fit(); }

private:
    void Fit();
    QString caption_;
    int alignment_ = vbLeftJustify;
    bool autoSize_ = false;
    bool wordWrap_ = false;
    int backStyle_ = vbOpaque;
};

// ---------------------------------------------------------------- TextBox

class TextBox : public Control {
public:
    // A text box of one line, or of several lines (with a vertical scroll bar).
    explicit TextBox(Container* container = nullptr, bool multiLine = false);
    bool MultiLine() const { return multiLine_; }
    QString Text() const;
    void SetText(const QString& text);
    // Selection in characters (SelStart is the caret position when nothing is selected).
    int SelStart() const;
    void SetSelStart(int start);
    int SelLength() const;
    void SetSelLength(int length);
    QString SelText() const;
    void SetSelText(const QString& text);
    // 0: no limit.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int length);
    // Read-only for the user; code still sets the text.
    bool Locked() const;
    void SetLocked(bool locked);
    void SetPasswordChar(const QString& passwordChar);
    void SetAlignment(int alignment);
    void SetBorderStyle(int style);

    std::function<void()> Change;
    // Before the focus leaves: Cancel keeps it in the text box.
    std::function<void(bool& Cancel)> Validate;

    bool TakesEnter() const override { return multiLine_; }
    bool TypeChanged(int keyAscii) override;

protected:
    bool KeepsMouse() const override { return false; }
    bool FocusLeaving() override;

private:
    QLineEdit* line_ = nullptr;
    QPlainTextEdit* edit_ = nullptr;
    bool multiLine_ = false;
    int maxLength_ = 0;
    bool refocusing_ = false;
};

// ---------------------------------------------------------------- CommandButton

class CommandButton : public Control {
public:
    // The caption may hold "&" before its access key.
    explicit CommandButton(Container* container = nullptr, const QString& caption = QString());
    QString Caption() const;
    void SetCaption(const QString& caption);
    // Enter in the form presses the default button, Escape the cancel button.
    bool Default() const;
    void SetDefault(bool isDefault);
    bool Cancel() const;
    void SetCancel(bool isCancel);
    void SetPicture(const QImage& picture);
    void SetPicture(const gdi::Picture* picture);

    bool PressOnEnter() const override { return true; }

protected:
    bool KeepsMouse() const override { return false; }
};

// ---------------------------------------------------------------- CheckBox

class CheckBox : public Control {
public:
    explicit CheckBox(Container* container = nullptr, const QString& caption = QString());
    QString Caption() const;
    void SetCaption(const QString& caption);
    // vbUnchecked (0), vbChecked (1), vbGrayed (2). A click turns an unchecked
    // box checked and any other unchecked. Click is raised on every change.
    int Value() const;
    void SetValue(int value);

protected:
    bool KeepsMouse() const override { return false; }
};

// ---------------------------------------------------------------- OptionButton

// Option buttons on the same container form one group.
class OptionButton : public Control {
public:
    explicit OptionButton(Container* container = nullptr, const QString& caption = QString());
    QString Caption() const;
    void SetCaption(const QString& caption);
    bool Value() const;
    // True selects it (and clears the others of its group); Click is raised
    // when it becomes selected.
    void SetValue(bool value);

protected:
    bool KeepsMouse() const override { return false; }
    void ContainerChanged() override;
};

// ---------------------------------------------------------------- ComboBox and ListBox

// The list members shared by combo and list boxes. Indexes are 0-based; -1
// is "none".
class ListControl : public Control {
public:
    // Adds an item at the end (sorted: at its place) or at index; NewIndex
    // is where it went.
    void AddItem(const QString& item, int index = -1);
    void RemoveItem(int index);
    void Clear();
    int ListCount() const;
    QString List(int index) const;
    void SetList(int index, const QString& text);
    int ListIndex() const;
    void SetListIndex(int index);
    int32_t ItemData(int index) const;
    void SetItemData(int index, int32_t data);
    int NewIndex() const { return newIndex_; }
    // New items are put in order (without regard to case).
    bool Sorted() const { return sorted_; }
    void SetSorted(bool sorted) { sorted_ = sorted; }

protected:
    using Control::Control;
    virtual int CountImpl() const = 0;
    virtual QString TextImpl(int index) const = 0;
    virtual void SetTextImpl(int index, const QString& text) = 0;
    virtual void InsertImpl(int index, const QString& text) = 0;
    virtual void RemoveImpl(int index) = 0;
    virtual void ClearImpl() = 0;
    virtual int CurrentImpl() const = 0;
    virtual void SetCurrentImpl(int index) = 0;
    virtual QVariant DataImpl(int index) const = 0;
    virtual void SetDataImpl(int index, const QVariant& data) = 0;

private:
    int newIndex_ = -1;
    bool sorted_ = false;
};

class ComboBox : public ListControl {
public:
    // vbComboDropdown (an edit field and a list), vbComboSimple,
    // vbComboDropdownList (only the list's items).
    explicit ComboBox(Container* container = nullptr, int style = vbComboDropdown);
    int Style() const { return style_; }
    QString Text() const;
    void SetText(const QString& text);
    // Click on every change of the selected item; Change when the edit field's text changes.
    std::function<void()> Change;
    std::function<void()> DropDown;

protected:
    bool KeepsMouse() const override { return false; }
    int CountImpl() const override;
    QString TextImpl(int index) const override;
    void SetTextImpl(int index, const QString& text) override;
    void InsertImpl(int index, const QString& text) override;
    void RemoveImpl(int index) override;
    void ClearImpl() override;
    int CurrentImpl() const override;
    void SetCurrentImpl(int index) override;
    QVariant DataImpl(int index) const override;
    void SetDataImpl(int index, const QVariant& data) override;

private:
    QComboBox* combo_;
    int style_;
};

class ListBox : public ListControl {
public:
    explicit ListBox(Container* container = nullptr);
    QString Text() const;
    bool Selected(int index) const;
    void SetSelected(int index, bool selected);
    int TopIndex() const;
    void SetTopIndex(int index);
    // A check box before every item (set before adding items); Checked is
    // the item's tick, which the user flips by clicking the box or with Space.
    bool CheckBoxes() const { return checkBoxes_; }
    void SetCheckBoxes(bool on) { checkBoxes_ = on; }
    bool Checked(int index) const;
    void SetChecked(int index, bool checked);
    // Click on every change of the selected item.

protected:
    bool KeepsMouse() const override { return false; }
    int CountImpl() const override;
    QString TextImpl(int index) const override;
    void SetTextImpl(int index, const QString& text) override;
    void InsertImpl(int index, const QString& text) override;
    void RemoveImpl(int index) override;
    void ClearImpl() override;
    int CurrentImpl() const override;
    void SetCurrentImpl(int index) override;
    QVariant DataImpl(int index) const override;
    void SetDataImpl(int index, const QVariant& data) override;

private:
    QListWidget* list_;
    bool checkBoxes_ = false;
};

// ---------------------------------------------------------------- Frame

// A container with a caption; its controls lie in its own coordinates.
class Frame : public Control, public Container {
public:
    explicit Frame(Container* container = nullptr, const QString& caption = QString());
    QString Caption() const;
    void SetCaption(const QString& caption);
    // 0: no border (and no caption); 1: the etched frame.
    void SetBorderStyle(int style);
    // Draws the frame and what lies on it at once.
    void Refresh();
    QWidget* ClientWidget() const override { return Widget(); }
    Form* ParentForm() const override { return Parent(); }

protected:
    bool RaisesOwnClick() const override { return true; }
};

// ---------------------------------------------------------------- Image

// Shows a picture: at its own size (the control takes it) or stretched.
class Image : public Control {
public:
    explicit Image(Container* container = nullptr);
    const QImage& Picture() const { return picture_; }
    void SetPicture(const QImage& picture);
    void SetPicture(const gdi::Picture* picture);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool stretch);

protected:
    bool RaisesOwnClick() const override { return true; }

private:
    friend class ImageWidget;
    QImage picture_;
    bool stretch_ = false;
};

// ---------------------------------------------------------------- Shape and Line

class Shape : public Control {
public:
    explicit Shape(Container* container = nullptr);
    // vbShapeRectangle, vbShapeSquare, vbShapeOval, vbShapeCircle,
    // vbShapeRoundedRectangle, vbShapeRoundedSquare.
    int Kind() const { return kind_; }
    void SetShape(int kind);
    gdi::COLORREF BorderColor() const { return borderColor_; }
    void SetBorderColor(gdi::COLORREF color);
    // vbBSTransparent .. vbBSInsideSolid.
    void SetBorderStyle(int style);
    void SetBorderWidth(int width);
    gdi::COLORREF FillColor() const { return fillColor_; }
    void SetFillColor(gdi::COLORREF color);
    // vbFSSolid, vbFSTransparent, hatches.
    void SetFillStyle(int style);
    // vbTransparent or vbOpaque (BackColor under the fill).
    void SetBackStyle(int style);

private:
    friend class ShapeWidget;
    int kind_ = vbShapeRectangle;
    gdi::COLORREF borderColor_ = 0;
    int borderStyle_ = vbBSSolid;
    int borderWidth_ = 1;
    gdi::COLORREF fillColor_ = 0;
    int fillStyle_ = vbFSTransparent;
    int backStyle_ = vbTransparent;
};

class Line : public Control {
public:
    explicit Line(Container* container = nullptr);
    // End points in the container's pixels.
    int X1() const { return x1_; }
    int Y1() const { return y1_; }
    int X2() const { return x2_; }
    int Y2() const { return y2_; }
    void SetPoints(int x1, int y1, int x2, int y2);
    void SetX1(int x) { SetPoints(x, y1_, x2_, y2_); }
    void SetY1(int y) { SetPoints(x1_, y, x2_, y2_); }
    void SetX2(int x) { SetPoints(x1_, y1_, x, y2_); }
    void SetY2(int y) { SetPoints(x1_, y1_, x2_, y); }
    gdi::COLORREF BorderColor() const { return borderColor_; }
    void SetBorderColor(gdi::COLORREF color);
    void SetBorderWidth(int width);
    void SetBorderStyle(int style);

private:
    friend class LineWidget;
    void Place();
    int x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    gdi::COLORREF borderColor_ = 0;
    int borderWidth_ = 1;
    int borderStyle_ = vbBSSolid;
};

// ---------------------------------------------------------------- Timer

// Raises OnTimer every Interval milliseconds while Enabled; Interval 0 stops it.
class Timer {
public:
    explicit Timer(Container* container = nullptr, int interval = 0, bool enabled = true);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    int Interval() const { return interval_; }
    void SetInterval(int milliseconds);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    QString Tag;

    std::function<void()> OnTimer;

private:
    void Apply();
    Container* container_;
    std::unique_ptr<QTimer> timer_;
    int interval_ = 0;
    bool enabled_ = true;
};

// ---------------------------------------------------------------- Slider

class Slider : public Control {
public:
    explicit Slider(Container* container = nullptr);
    int Min() const;
    void SetMin(int min);
    int Max() const;
    void SetMax(int max);
    int Value() const;
    void SetValue(int value);
    int SmallChange() const;
    void SetSmallChange(int step);
    int LargeChange() const;
    void SetLargeChange(int step);
    int TickFrequency() const;
    void SetTickFrequency(int frequency);
    // sldBottomRight, sldTopLeft, sldBoth, sldNoTicks.
    void SetTickStyle(int style);
    void SetOrientation(int orientation);
    // The selection range drawn on the track (with SelectRange on); kept
    // inside Min..Max.
    bool SelectRange() const { return selectRange_; }
    void SetSelectRange(bool on);
    int SelStart() const { return selStart_; }
    void SetSelStart(int start);
    int SelLength() const { return selLength_; }
    void SetSelLength(int length);
    void ClearSel();

    // Scroll while the thumb is dragged; Change when the value changed otherwise
    // or at the end of a drag.
    std::function<void()> Scroll;
    std::function<void()> Change;

protected:
    bool KeepsMouse() const override { return false; }

private:
    friend class SliderWidget;
    void ClampSelection();
    QSlider* slider_;
    bool selectRange_ = false;
    int selStart_ = 0;
    int selLength_ = 0;
    int dragStart_ = 0;
};

// ---------------------------------------------------------------- ProgressBar

class ProgressBar : public Control {
public:
    explicit ProgressBar(Container* container = nullptr);
    int Min() const;
    void SetMin(int min);
    int Max() const;
    void SetMax(int max);
    int Value() const;
    // Kept inside Min..Max.
    void SetValue(int value);

private:
    QProgressBar* bar_;
};

// ---------------------------------------------------------------- scroll bars

// Where a turn of the mouse wheel by Notches takes a scroll bar: each notch
// moves it by its SmallChange (towards Max for positive notches), kept inside
// Min..Max. Every scroll bar of the program scrolls by the wheel through it.
int WheelScrolled(int value, int min, int max, int smallChange, int notches);
// The rows one notch scrolls a view whose scroll bar counts rows (the desktop's setting).
int WheelRows();

class ScrollBar : public Control {
public:
    // Moves the bar as a turn of the mouse wheel does (see WheelScrolled).
    void Wheel(int notches);
    int Min() const;
    void SetMin(int min);
    int Max() const;
    void SetMax(int max);
    int Value() const;
    void SetValue(int value);
    int SmallChange() const;
    void SetSmallChange(int step);
    int LargeChange() const;
    void SetLargeChange(int step);
    std::function<void()> Scroll;
    std::function<void()> Change;

protected:
    ScrollBar(Container* container, bool vertical);
    bool KeepsMouse() const override { return false; }

private:
    QScrollBar* bar_;
};

class HScrollBar : public ScrollBar {
public:
    explicit HScrollBar(Container* container = nullptr) : ScrollBar(container, false) {}
};

class VScrollBar : public ScrollBar {
public:
    explicit VScrollBar(Container* container = nullptr) : ScrollBar(container, true) {}
};

} // namespace forms
