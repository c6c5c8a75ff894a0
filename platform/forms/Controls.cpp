/*
 * Wraps Qt widgets as the classic form controls: a constructor makes the widget, hands it to
 * Control and connects the widget's signals to Fire, which runs the form's handler with the form
 * kept alive. Since handlers hang on signals, a change made from code raises the same event as one
 * made by the user, unless signals are blocked around it or the signal used reports typing alone.
 * Setters go through to the widget, and state that Qt does not hold in the needed form stays in
 * members. The list controls share one layer that checks indexes and finds sorted places, then
 * hands the work to the Impl methods of the combo box or list box. Text positions of a multi-line
 * box are converted both ways, because its line ends count as two characters outside and as one
 * inside.
 */
#include "platform/forms/Controls.h"
#include "platform/forms/AccessKey.h"

#include "platform/forms/Form.h"
#include "platform/forms/Internal.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QStyleOptionSlider>
#include <QStylePainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <QTimer>
#include <cmath>

namespace forms {

namespace {

// Gives the horizontal part alone, so that callers add the vertical flag they need; an unknown
// value counts as left.
Qt::Alignment HorizontalAlignment(int alignment)
{
    switch (alignment) {
    case vbRightJustify:
        return Qt::AlignRight;
    case vbCenter:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

} // namespace

// ---------------------------------------------------------------- Label

Label::Label(Container* container, const QString& caption) : Control(new QLabel, container)
{
    auto* label = static_cast<QLabel*>(Widget());
    // Without this QLabel guesses the format, and a caption that looks like markup would be
    // rendered instead of shown as it is.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setContentsMargins(0, 0, 0, 0);
    FillBackground(true);
    SetBackColor(backColor_);
    SetCaption(caption);
}

// Also the way to refresh an automatic size: the new text changes the size hint, so Fit has to run
// after the text is set.
void Label::SetCaption(const QString& caption)
{
    caption_ = caption;
    // Names, paths and captions show as they are; only a label that names a
    // control reads a single "&" as that control's access key ("&&" shows one).
    if (auto* label = static_cast<QLabel*>(Widget()))
        label->setText(caption);
    Fit();
}

// The buddy is what makes QLabel treat "&" as an access key: with "&Name" the N is underlined and
// Alt+N moves the focus to the target. A null target takes the buddy away, and the "&" shows as a
// character again.
void SetAccessKeyFor(Label& label, Control* target)
{
    if (auto* widget = static_cast<QLabel*>(label.Widget())) {
        widget->setBuddy(target ? target->Widget() : nullptr);
        // Set anew: the text is read for its access key (or drawn as it is
        // again), and the label's size follows.
        widget->clear();
        label.SetCaption(label.Caption());
    }
}

// The text stays at the top whatever the horizontal alignment, so a label taller than its text
// does not centre it vertically.
void Label::SetAlignment(int alignment)
{
    alignment_ = alignment;
    if (auto* label = static_cast<QLabel*>(Widget()))
        label->setAlignment(HorizontalAlignment(alignment) | Qt::AlignTop);
}

void Label::SetAutoSize(bool autoSize)
{
    autoSize_ = autoSize;
    Fit();
}

void Label::SetWordWrap(bool wrap)
{
    wordWrap_ = wrap;
    if (auto* label = static_cast<QLabel*>(Widget()))
        label->setWordWrap(wrap);
    Fit();
}

// Anything other than vbTransparent is stored as vbOpaque, so backStyle_ holds one of two values.
void Label::SetBackStyle(int style)
{
    backStyle_ = style == vbTransparent ? vbTransparent : vbOpaque;
    FillBackground(backStyle_ == vbOpaque);
    if (QWidget* w = Widget())
        w->update();
}

// Style 1 gives a sunken panel, other values no frame. The frame takes room around the text, so an
// automatic size is worked out again.
void Label::SetBorderStyle(int style)
{
    if (auto* label = static_cast<QLabel*>(Widget()))
        label->setFrameStyle(style == 1 ? (QFrame::Panel | QFrame::Sunken) : QFrame::NoFrame);
    Fit();
}

// Sizes the label to its text when AutoSize is on; otherwise the size set by the form stays. With
// word wrap the width is kept and just the height follows, since the width decides where lines
// break; without it both come from the size hint.
void Label::Fit()
{
    auto* label = static_cast<QLabel*>(Widget());
    if (!label || !autoSize_)
        return;
    if (wordWrap_)
        label->resize(label->width(), label->heightForWidth(label->width()));
    else
        label->resize(label->sizeHint());
}

// ---------------------------------------------------------------- TextBox

namespace {
// Runs before the Control base exists, as its result is the base's constructor argument; that is
// why it is a free function and not a method.
QWidget* MakeTextWidget(bool multiLine)
{
    if (multiLine) {
        auto* edit = new QPlainTextEdit;
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // Tab moves on to the next control, as it does in a single-line box, instead of being
        // typed into the text.
        edit->setTabChangesFocus(true);
        return edit;
    }
    return new QLineEdit;
}
} // namespace

// The choice between one line and several is made here for good: either line_ or edit_ is set, and
// the other methods test line_ to know which widget they have.
TextBox::TextBox(Container* container, bool multiLine)
    : Control(MakeTextWidget(multiLine), container), multiLine_(multiLine)
{
    if (multiLine) {
        edit_ = static_cast<QPlainTextEdit*>(Widget());
        WatchWidget(edit_->viewport());
        // QPlainTextEdit has no length limit of its own, so the limit is applied after the fact,
        // before Change is raised; a handler sees the text already cut. With a limit of 5, a paste
        // that makes 8 characters with the cursor at 8 leaves the first 5 and the cursor at 5.
        QObject::connect(edit_, &QPlainTextEdit::textChanged, [this] {
            if (maxLength_ > 0 && edit_->toPlainText().size() > maxLength_) {
                // Cut what goes beyond the limit.
                const QSignalBlocker block(edit_);
                QTextCursor cursor = edit_->textCursor();
                // The position is taken before the text is replaced, because setPlainText puts the
                // cursor back to the start. A line break counts as one character for both the
                // limit and the position.
                const int position = std::min(cursor.position(), maxLength_);
                edit_->setPlainText(edit_->toPlainText().left(maxLength_));
                // The cursor is fetched again, since the old one was moved by the replacement of
                // the text.
                cursor = edit_->textCursor();
                cursor.setPosition(position);
                edit_->setTextCursor(cursor);
            }
            Fire(Change);
        });
    } else {
        line_ = static_cast<QLineEdit*>(Widget());
        // QLineEdit enforces its own maximum length, so Change needs no cutting step here.
        QObject::connect(line_, &QLineEdit::textChanged, [this] { Fire(Change); });
    }
    SetBackColor(gdi::RGB(255, 255, 255));
    Widget()->resize(100, 21);
}

QString TextBox::Text() const
{
    if (line_)
        return line_->text();
    // Lines end in CR LF, as the classic control gives them.
    return edit_->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// Raises Change through the widget's textChanged signal. In a multi-line box CR LF becomes LF
// first and the limit is applied afterwards, so a line break uses up one character of MaxLength.
void TextBox::SetText(const QString& text)
{
    if (line_) {
        line_->setText(text);
        // setText leaves the cursor at the end, which would scroll a long text to its tail;
        // position 0 shows its beginning.
        line_->setCursorPosition(0);
        return;
    }
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (maxLength_ > 0)
        plain = plain.left(maxLength_);
    edit_->setPlainText(plain);
}

namespace {
// Positions of the classic text (CR LF line ends) and of the edit (LF).
int ToClassic(const QString& plain, int position)
{
    // Each line break before the position adds one for its CR. In "a", LF, "bc" the edit's
    // position 2 (before "b") becomes 3.
    return position + int(plain.left(position).count(QLatin1Char('\n')));
}
// The way back from ToClassic: walks the text, counting 2 for a line break and 1 for other
// characters, until the next step would pass the position. In "a", LF, "bc" position 3 gives 2.
// Position 2, between CR and LF, gives 1, the place before the break, so a break is not split. A
// position past the end gives the end.
int FromClassic(const QString& plain, int position)
{
    int classic = 0;
    for (int i = 0; i < plain.size(); ++i) {
        const int step = plain[i] == QLatin1Char('\n') ? 2 : 1;
        if (classic + step > position)
            return i;
        classic += step;
    }
    return int(plain.size());
}
} // namespace

// The start of the selection, or the cursor when nothing is selected. Multi-line positions are
// counted with CR LF, so they fit the string that Text returns.
int TextBox::SelStart() const
{
    if (line_)
        return line_->hasSelectedText() ? line_->selectionStart() : line_->cursorPosition();
    const QTextCursor cursor = edit_->textCursor();
    return ToClassic(edit_->toPlainText(), cursor.selectionStart());
}

// Moves the cursor and drops the selection, so SelStart has to be set before SelLength. Values
// outside the text are brought to its nearest end.
void TextBox::SetSelStart(int start)
{
    if (line_) {
        line_->setCursorPosition(std::clamp(start, 0, int(line_->text().size())));
        return;
    }
    const QString plain = edit_->toPlainText();
    QTextCursor cursor = edit_->textCursor();
    cursor.setPosition(FromClassic(plain, std::max(0, start)));
    edit_->setTextCursor(cursor);
}

int TextBox::SelLength() const
{
    if (line_)
        return int(line_->selectedText().size());
    const QTextCursor cursor = edit_->textCursor();
    const QString plain = edit_->toPlainText();
    // Both ends are converted and then subtracted, so breaks inside the selection count twice: all
    // of "a", LF, "bc" is 4 characters in the edit and gives 5.
    return ToClassic(plain, cursor.selectionEnd()) - ToClassic(plain, cursor.selectionStart());
}

// Selects from the current SelStart onwards; a negative length counts as 0 and the end stops at
// the end of the text. With 5 characters, a start of 3 and a length of 10, the end is 5 and two
// characters are selected.
void TextBox::SetSelLength(int length)
{
    const int start = SelStart();
    if (line_) {
        const int end = std::clamp(start + std::max(0, length), 0, int(line_->text().size()));
        line_->setSelection(start, end - start);
        return;
    }
    const QString plain = edit_->toPlainText();
    QTextCursor cursor = edit_->textCursor();
    // The first call sets cursor and anchor together; the second moves the cursor alone, and the
    // stretch between them becomes the selection.
    cursor.setPosition(FromClassic(plain, start));
    cursor.setPosition(FromClassic(plain, start + std::max(0, length)), QTextCursor::KeepAnchor);
    edit_->setTextCursor(cursor);
}

QString TextBox::SelText() const
{
    if (line_)
        return line_->selectedText();
    // QTextCursor returns U+2029 (paragraph separator) for the line breaks in a selection, not LF,
    // so that character is what gets replaced.
    return edit_->textCursor().selectedText().replace(QChar(0x2029), QStringLiteral("\r\n"));
}

// Replaces the selection, or inserts at the cursor when there is none. It does not look at Locked,
// so callers that act for the user have to do so, as TypeChanged does.
void TextBox::SetSelText(const QString& text)
{
    if (line_) {
        // Without a selection del() would remove the character to the right of the cursor, hence
        // the test.
        if (line_->hasSelectedText())
            line_->del();
        line_->insert(text);
        return;
    }
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // textCursor() returns a copy, but inserting through it changes the document itself, and the
    // box's own cursor follows the edit.
    edit_->textCursor().insertText(plain);
}

// Zero or less means no limit; QLineEdit then gets its own default maximum of 32767. A single-line
// box cuts a longer text at once, while a multi-line box applies the new limit at its next change.
void TextBox::SetMaxLength(int length)
{
    maxLength_ = std::max(0, length);
    if (line_)
        line_->setMaxLength(maxLength_ > 0 ? maxLength_ : 32767);
}

bool TextBox::Locked() const
{
    return line_ ? line_->isReadOnly() : edit_->isReadOnly();
}

void TextBox::SetLocked(bool locked)
{
    if (line_)
        line_->setReadOnly(locked);
    else
        edit_->setReadOnly(locked);
}

// What matters is whether a character is given, not which one: the mask drawn is the style's own.
// A multi-line box has no such mode and ignores the call.
void TextBox::SetPasswordChar(const QString& passwordChar)
{
    if (line_)
        line_->setEchoMode(passwordChar.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
}

void TextBox::SetAlignment(int alignment)
{
    if (line_) {
        line_->setAlignment(HorizontalAlignment(alignment) | Qt::AlignVCenter);
        return;
    }
    // Every line of a multi-line box, also those typed later.
    QTextOption option = edit_->document()->defaultTextOption();
    option.setAlignment(HorizontalAlignment(alignment));
    edit_->document()->setDefaultTextOption(option);
}

void TextBox::SetBorderStyle(int style)
{
    if (line_)
        line_->setFrame(style != 0);
    else
        edit_->setFrameStyle(style != 0 ? (QFrame::StyledPanel | QFrame::Sunken) : QFrame::NoFrame);
}

// Takes over a character that a KeyPress handler has put in place of the typed one. Codes below
// 32, such as Backspace (8) and Enter (13), are not text and are left to the caller, as is
// everything in a locked box.
bool TextBox::TypeChanged(int keyAscii)
{
    if (Locked() || keyAscii < 32)
        return false;
    SetSelText(QString(QChar(char16_t(keyAscii))));
    return true;
}

// Raises Validate and keeps the focus when the handler sets its argument to true. While the focus
// is on its way back, refocusing_ answers further attempts to leave with false, so Validate is not
// raised a second time for the same departure.
bool TextBox::FocusLeaving()
{
    if (refocusing_)
        return false;
    bool cancel = false;
    Fire(Validate, cancel);
    if (!cancel)
        return true;
    // The focus goes back to the text box.
    refocusing_ = true;
    // The focus change is still going on here, so the focus is taken back in a later turn of the
    // event loop. The widget is the timer's context, which drops the call if the widget is
    // destroyed first. The flag is cleared after setFocus, so it also covers what that call sets
    // off.
    QTimer::singleShot(0, Widget(), [this] {
        if (QWidget* w = Widget())
            w->setFocus(Qt::OtherFocusReason);
        refocusing_ = false;
    });
    return false;
}

// ---------------------------------------------------------------- CommandButton

CommandButton::CommandButton(Container* container, const QString& caption)
    : Control(new QPushButton, container)
{
    auto* button = static_cast<QPushButton*>(Widget());
    // In a dialog Qt would otherwise make a focused button the default one by itself; which button
    // is the default is the form's record, kept through SetDefault.
    button->setAutoDefault(false);
    button->setText(caption);
    button->resize(90, 25);
    QObject::connect(button, &QPushButton::clicked, [this] { Fire(Click); });
}

QString CommandButton::Caption() const
{
    return static_cast<QPushButton*>(Widget())->text();
}

void CommandButton::SetCaption(const QString& caption)
{
    static_cast<QPushButton*>(Widget())->setText(caption);
}

bool CommandButton::Default() const
{
    Form* form = Parent();
    return form && form->DefaultControl() == this;
}

// A form has one default control, held by the form and not by the button; without a form the call
// does nothing. The widget's own default flag is changed along with it for the look.
void CommandButton::SetDefault(bool isDefault)
{
    Form* form = Parent();
    if (!form)
        return;
    if (isDefault) {
        // The previous default button loses its mark before the form forgets it. The cast yields
        // null when there was none or when it is another kind of control.
        if (auto* old = dynamic_cast<CommandButton*>(form->DefaultControl()); old && old != this)
            static_cast<QPushButton*>(old->Widget())->setDefault(false);
        form->SetDefaultControl(this);
    } else if (form->DefaultControl() == this) {
        // Cleared only if this button holds the role, so turning Default off on one button does
        // not take it from another.
        form->SetDefaultControl(nullptr);
    }
    static_cast<QPushButton*>(Widget())->setDefault(isDefault);
}

bool CommandButton::Cancel() const
{
    Form* form = Parent();
    return form && form->CancelControl() == this;
}

// Works like SetDefault, but the role has no mark on the widget, so the form's record is all that
// changes. Turning it off leaves another button's role alone.
void CommandButton::SetCancel(bool isCancel)
{
    Form* form = Parent();
    if (!form)
        return;
    if (isCancel)
        form->SetCancelControl(this);
    else if (form->CancelControl() == this)
        form->SetCancelControl(nullptr);
}

void CommandButton::SetPicture(const QImage& picture)
{
    auto* button = static_cast<QPushButton*>(Widget());
    button->setIcon(QIcon(QPixmap::fromImage(picture)));
    // Without this the icon would be scaled down to the style's usual icon size.
    button->setIconSize(picture.size());
}

void CommandButton::SetPicture(const gdi::Picture* picture)
{
    // A null picture, or one without a handle, becomes a null image, which takes the icon off the
    // button.
    SetPicture(picture && picture->Handle() ? picture->Handle()->image : QImage());
}

// ---------------------------------------------------------------- CheckBox

namespace {
// A check box whose clicks go between unchecked and checked only; the grey
// state comes from code.
class CheckWidget : public QCheckBox {
protected:
    // Qt calls this for a click. A plain three-state box would go through grey as well; here
    // unchecked becomes checked, and both checked and grey become unchecked.
    void nextCheckState() override
    {
        setCheckState(checkState() == Qt::Unchecked ? Qt::Checked : Qt::Unchecked);
    }
};
} // namespace

CheckBox::CheckBox(Container* container, const QString& caption) : Control(new CheckWidget, container)
{
    auto* box = static_cast<QCheckBox*>(Widget());
    box->setText(caption);
    box->setTristate(true);
    box->resize(120, 19);
    // Tied to the state and not to the mouse, so SetValue raises Click too when it changes the
    // state, and raises nothing when the state is the same.
    QObject::connect(box, &QCheckBox::stateChanged, [this](int) { Fire(Click); });
}

QString CheckBox::Caption() const
{
    return static_cast<QCheckBox*>(Widget())->text();
}

void CheckBox::SetCaption(const QString& caption)
{
    static_cast<QCheckBox*>(Widget())->setText(caption);
}

int CheckBox::Value() const
{
    switch (static_cast<QCheckBox*>(Widget())->checkState()) {
    case Qt::Checked:
        return vbChecked;
    case Qt::PartiallyChecked:
        return vbGrayed;
    default:
        return vbUnchecked;
    }
}

void CheckBox::SetValue(int value)
{
    // Values other than vbChecked and vbGrayed uncheck the box.
    const Qt::CheckState state = value == vbChecked  ? Qt::Checked
                                 : value == vbGrayed ? Qt::PartiallyChecked
                                                     : Qt::Unchecked;
    static_cast<QCheckBox*>(Widget())->setCheckState(state);
}

// ---------------------------------------------------------------- OptionButton

OptionButton::OptionButton(Container* container, const QString& caption)
    : Control(new QRadioButton, container)
{
    auto* button = static_cast<QRadioButton*>(Widget());
    button->setText(caption);
    // Exclusion comes from the button group joined in ContainerChanged; Qt's automatic exclusion
    // among siblings would work beside it and stop SetValue from leaving no button selected.
    button->setAutoExclusive(false);
    button->resize(120, 19);
    // While the base constructor runs, a virtual call cannot reach this class's override, so the
    // first group is joined here.
    ContainerChanged();
    // When a choice moves, two buttons toggle: the old one off and the new one on. Only the one
    // that goes on raises Click.
    QObject::connect(button, &QRadioButton::toggled, [this](bool on) {
        if (on)
            Fire(Click);
    });
}

QString OptionButton::Caption() const
{
    return static_cast<QRadioButton*>(Widget())->text();
}

void OptionButton::SetCaption(const QString& caption)
{
    static_cast<QRadioButton*>(Widget())->setText(caption);
}

bool OptionButton::Value() const
{
    return static_cast<QRadioButton*>(Widget())->isChecked();
}

// Selecting a button lets its group clear the others. Clearing the selected one raises no Click,
// since the toggled handler ignores "off".
void OptionButton::SetValue(bool value)
{
    auto* button = static_cast<QRadioButton*>(Widget());
    if (value) {
        button->setChecked(true);
    } else if (button->isChecked()) {
        // A group may have no selected button when code says so.
        QButtonGroup* group = button->group();
        // An exclusive group refuses to uncheck its selected button, so the rule is lifted for
        // this one change and put back right after it.
        if (group)
            group->setExclusive(false);
        button->setChecked(false);
        if (group)
            group->setExclusive(true);
    }
}

// Moves the button from its old group to the one of its present parent widget, which must already
// be the new container's when this runs. The first option button on a container creates the group;
// as a child of that widget, it is destroyed along with it.
void OptionButton::ContainerChanged()
{
    // One exclusive group per container.
    auto* button = static_cast<QRadioButton*>(Widget());
    if (!button)
        return;
    if (QButtonGroup* old = button->group())
        old->removeButton(button);
    QWidget* parent = button->parentWidget();
    if (!parent)
        return;
    // Direct children only: a search through all levels on a form could find the group of a frame
    // inside it and tie the two sets of buttons together.
    auto* group =
        parent->findChild<QButtonGroup*>(QStringLiteral("formsOptionGroup"), Qt::FindDirectChildrenOnly);
    if (!group) {
        group = new QButtonGroup(parent);
        group->setObjectName(QStringLiteral("formsOptionGroup"));
    }
    group->addButton(button);
}

// ---------------------------------------------------------------- ListControl

void ListControl::AddItem(const QString& item, int index)
{
    const int count = CountImpl();
    int at = index;
    // An index from 0 to count is taken as given, even in a sorted list. Anything else means the
    // end, or the sorted place when sorting is on.
    if (at < 0 || at > count) {
        at = count;
        if (sorted_) {
            // After the last item that sorts before or equal to the new one.
            int lo = 0, hi = count;
            // Binary search without regard to case. Adding "banana" to "apple", "Banana", "pear":
            // the middle, 1, compares equal, so lo becomes 2; then "pear" is greater, so hi
            // becomes 2 and the item goes in at 2, after its equal. It relies on the items being
            // in order already, which an explicit index can upset.
            while (lo < hi) {
                const int mid = (lo + hi) / 2;
                if (QString::compare(TextImpl(mid), item, Qt::CaseInsensitive) <= 0)
                    lo = mid + 1;
                else
                    hi = mid;
            }
            at = lo;
        }
    }
    InsertImpl(at, item);
    // ItemData of a new item starts at 0. The item must be in the list first, as the data is
    // stored with it.
    SetDataImpl(at, QVariant::fromValue<int32_t>(0));
    newIndex_ = at;
}

void ListControl::RemoveItem(int index)
{
    if (index < 0 || index >= CountImpl())
        return;
    RemoveImpl(index);
}

void ListControl::Clear()
{
    ClearImpl();
    newIndex_ = -1;
}

int ListControl::ListCount() const
{
    return CountImpl();
}

// Reading outside the list gives an empty string, and the matching setter ignores such an index;
// the Impl methods can therefore count on a valid one.
QString ListControl::List(int index) const
{
    return index >= 0 && index < CountImpl() ? TextImpl(index) : QString();
}

void ListControl::SetList(int index, const QString& text)
{
    if (index >= 0 && index < CountImpl())
        SetTextImpl(index, text);
}

int ListControl::ListIndex() const
{
    return CurrentImpl();
}

// An index outside the list clears the choice instead of being ignored.
void ListControl::SetListIndex(int index)
{
    SetCurrentImpl(index >= 0 && index < CountImpl() ? index : -1);
}

// Outside the list the answer is 0, the same as for an item whose data was not set.
int32_t ListControl::ItemData(int index) const
{
    return index >= 0 && index < CountImpl() ? DataImpl(index).value<int32_t>() : 0;
}

void ListControl::SetItemData(int index, int32_t data)
{
    if (index >= 0 && index < CountImpl())
        SetDataImpl(index, QVariant::fromValue<int32_t>(data));
}

// ---------------------------------------------------------------- ComboBox

namespace {
// Adds to QComboBox a callback that runs before the list drops down, and the simple style. A set
// list_ marks the simple style, and the overrides go by it.
class ComboWidget : public QComboBox {
public:
    std::function<void()> onPopup;

    // The simple style: the edit field on top and the list always open below
    // it; a click in the list chooses, typing shows the first item that
    // starts with the text.
    void MakeSimple()
    {
        list_ = new QListView(this);
        // The list shows the combo box's own model, so items added, changed or removed there
        // appear without being copied.
        list_->setModel(model());
        list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // A click in the list leaves the keyboard focus in the edit field.
        list_->setFocusPolicy(Qt::NoFocus);
        connect(list_, &QListView::clicked, this, [this](const QModelIndex& index) {
            // Setting the index that is already current would signal nothing; going through -1
            // makes a click on the chosen row count as a choice again.
            if (index.row() == currentIndex())
                setCurrentIndex(-1);
            setCurrentIndex(index.row());
        });
        connect(this, &QComboBox::currentIndexChanged, this,
                [this](int row) { list_->setCurrentIndex(model()->index(row, 0)); });
        if (QLineEdit* edit = lineEdit()) {
            // textEdited reports typing alone, so a choice that writes its text into the field
            // does not start a search. SetText calls ShowMatch itself.
            connect(edit, &QLineEdit::textEdited, this, [this](const QString& text) { ShowMatch(text); });
            // The combo box puts its edit field back into the middle of its
            // whole height (behind the list) whenever the choice changes:
            // the field stays on top.
            edit->installEventFilter(this);
        }
        LayOutSimple();
    }
    // The always open list of the simple style (null for the other styles).
    QListView* SimpleList() const { return list_; }
    // Marks the first list item that starts with the text (simple style only).
    void ShowMatch(const QString& text)
    {
        if (!list_)
            return;
        // An empty text is the start of every item and would match the first one, so it is treated
        // as no match. The search ignores case: "ba" finds "Banana".
        const int row = text.isEmpty() ? -1 : findText(text, Qt::MatchStartsWith);
        if (row < 0) {
            list_->clearSelection();
            return;
        }
        const QModelIndex index = model()->index(row, 0);
        // This marks the row in the open list and leaves the combo box's current index alone, so
        // typing does not raise Click.
        list_->setCurrentIndex(index);
        list_->scrollTo(index, QAbstractItemView::PositionAtTop);
    }

protected:
    void showPopup() override
    {
        if (list_)
            return;
        // The callback comes before the list opens, so a DropDown handler can still fill it.
        if (onPopup)
            onPopup();
        QComboBox::showPopup();
    }
    void resizeEvent(QResizeEvent* e) override
    {
        QComboBox::resizeEvent(e);
        LayOutSimple();
    }
    void showEvent(QShowEvent* e) override
    {
        QComboBox::showEvent(e);
        LayOutSimple();
    }
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // The geometry is compared first because setGeometry sends a Move or Resize of its own,
        // which comes back here; by then the place is right and the chain ends.
        if (list_ && watched == lineEdit() && (e->type() == QEvent::Move || e->type() == QEvent::Resize) &&
            lineEdit()->geometry() != EditGeometry())
            lineEdit()->setGeometry(EditGeometry());
        return QComboBox::eventFilter(watched, e);
    }
    void paintEvent(QPaintEvent* e) override
    {
        if (!list_) {
            QComboBox::paintEvent(e);
            return;
        }
        // Only the edit field's frame; the list draws itself.
        QPainter painter(this);
        QStyleOptionFrame frame;
        frame.initFrom(this);
        frame.rect = QRect(0, 0, width(), EditHeight());
        frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, this);
        frame.state |= QStyle::State_Sunken;
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &painter, this);
    }

private:
    // The field's wanted height plus 2 pixels of frame above and below, but no more than the whole
    // widget has.
    int EditHeight() const
    {
        const int wanted = lineEdit() ? lineEdit()->sizeHint().height() + 4 : 24;
        return std::min(height(), wanted);
    }
    QRect EditGeometry() const
    {
        // Inside the frame by 2 pixels on each side: a width of 120 and an edit height of 25 give
        // a field of 116 by 21 at (2, 2).
        return QRect(2, 2, std::max(0, width() - 4), std::max(0, EditHeight() - 4));
    }
    void LayOutSimple()
    {
        if (!list_)
            return;
        const int h = EditHeight();
        if (QLineEdit* edit = lineEdit())
            edit->setGeometry(EditGeometry());
        // The list takes what is left under the field after a gap of 2 pixels: with a total height
        // of 150 and an edit height of 25 it starts at 27 and is 123 high.
        list_->setGeometry(0, h + 2, width(), std::max(0, height() - h - 2));
    }

    QListView* list_ = nullptr;
};
} // namespace

ComboBox::ComboBox(Container* container, int style) : ListControl(new ComboWidget, container), style_(style)
{
    auto* combo = static_cast<ComboWidget*>(Widget());
    combo_ = combo;
    // Has to come before MakeSimple and the connections below, since the edit field they use
    // exists only in an editable combo box.
    combo->setEditable(style != vbComboDropdownList);
    // Enter in the edit field must not add the typed text to the list, as Qt would do by default.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMaxVisibleItems(16);
    combo->resize(120, 21);
    if (style == vbComboSimple) {
        combo->MakeSimple();
        // The wheel scrolls the open list, also over the edit field.
        WatchWidget(combo->SimpleList()->viewport());
        MouseWheel = [combo](int notches, bool horizontal) {
            detail::WheelScrollView(combo->SimpleList(), notches, horizontal);
        };
    }
    combo->onPopup = [this] { Fire(DropDown); };
    if (QLineEdit* edit = combo->lineEdit()) {
        WatchWidget(edit);
        // Change stands for typing in the field; text set from code or by a choice does not raise
        // it.
        QObject::connect(edit, &QLineEdit::textEdited, [this] { Fire(Change); });
    }
    // Raised by each change of the current index, from the user or from code. InsertImpl blocks
    // signals to keep its own index changes out of this.
    QObject::connect(combo, &QComboBox::currentIndexChanged, [this](int) { Fire(Click); });
}

QString ComboBox::Text() const
{
    return combo_->currentText();
}

// With an edit field the text is free and need not be in the list. Without one, an unknown text
// leaves the choice as it is; the comparison covers the whole text and ignores case.
void ComboBox::SetText(const QString& text)
{
    if (combo_->isEditable()) {
        combo_->setEditText(text);
        static_cast<ComboWidget*>(combo_)->ShowMatch(text);
        return;
    }
    // A list without edit field selects the item with that text.
    const int index = combo_->findText(text, Qt::MatchFixedString);
    if (index >= 0)
        combo_->setCurrentIndex(index);
}

int ComboBox::CountImpl() const
{
    return combo_->count();
}
QString ComboBox::TextImpl(int index) const
{
    return combo_->itemText(index);
}
void ComboBox::SetTextImpl(int index, const QString& text)
{
    combo_->setItemText(index, text);
}
void ComboBox::InsertImpl(int index, const QString& text)
{
    // Adding items never selects one, as in the classic control.
    const int current = combo_->currentIndex();
    const QString edit = combo_->currentText();
    // Qt selects the first item put into an empty combo box and writes it into the edit field. The
    // index and text are put back below, and no Click is raised for that back and forth.
    const QSignalBlocker block(combo_);
    combo_->insertItem(index, text);
    // An item put in at or before the current one pushes it down: with 2 current, inserting at 1
    // makes it 3, and inserting at 3 leaves it at 2.
    combo_->setCurrentIndex(current < 0 ? -1 : (current >= index ? current + 1 : current));
    if (current < 0 && combo_->isEditable())
        combo_->setEditText(edit);
}
void ComboBox::RemoveImpl(int index)
{
    combo_->removeItem(index);
}
void ComboBox::ClearImpl()
{
    combo_->clear();
}
int ComboBox::CurrentImpl() const
{
    return combo_->currentIndex();
}
void ComboBox::SetCurrentImpl(int index)
{
    combo_->setCurrentIndex(index);
}
QVariant ComboBox::DataImpl(int index) const
{
    return combo_->itemData(index);
}
void ComboBox::SetDataImpl(int index, const QVariant& data)
{
    combo_->setItemData(index, data);
}

// ---------------------------------------------------------------- ListBox

ListBox::ListBox(Container* container) : ListControl(new QListWidget, container)
{
    list_ = static_cast<QListWidget*>(Widget());
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setUniformItemSizes(true);
    list_->resize(120, 100);
    // Mouse events of a Qt list arrive at its viewport, not at the list widget, so the viewport is
    // watched as part of the control.
    WatchWidget(list_->viewport());
    // An ordinary event handler: a form that sets its own MouseWheel replaces this scrolling.
    MouseWheel = [this](int notches, bool horizontal) {
        detail::WheelScrollView(list_, notches, horizontal);
    };
    // Follows the current row, so choosing with the keyboard or through ListIndex raises Click as
    // well.
    QObject::connect(list_, &QListWidget::currentRowChanged, [this](int) { Fire(Click); });
}

QString ListBox::Text() const
{
    const int row = list_->currentRow();
    return row >= 0 ? list_->item(row)->text() : QString();
}

bool ListBox::Selected(int index) const
{
    return index >= 0 && index < list_->count() && list_->item(index)->isSelected();
}

// Selecting also makes the row current, so ListIndex follows and Click comes when the row changes.
// Deselecting takes the mark away but leaves the current row where it is.
void ListBox::SetSelected(int index, bool selected)
{
    if (index >= 0 && index < list_->count()) {
        if (selected)
            list_->setCurrentRow(index);
        list_->item(index)->setSelected(selected);
    }
}

bool ListBox::Checked(int index) const
{
    return index >= 0 && index < list_->count() && list_->item(index)->checkState() == Qt::Checked;
}

void ListBox::SetChecked(int index, bool checked)
{
    if (checkBoxes_ && index >= 0 && index < list_->count())
        list_->item(index)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

int ListBox::TopIndex() const
{
    // Asks which item lies just inside the top left corner of the visible area; an empty list has
    // none there and gives 0.
    const QModelIndex top = list_->indexAt(QPoint(2, 2));
    return top.isValid() ? top.row() : 0;
}

void ListBox::SetTopIndex(int index)
{
    if (index >= 0 && index < list_->count())
        list_->scrollToItem(list_->item(index), QAbstractItemView::PositionAtTop);
}

int ListBox::CountImpl() const
{
    return list_->count();
}
QString ListBox::TextImpl(int index) const
{
    return list_->item(index)->text();
}
void ListBox::SetTextImpl(int index, const QString& text)
{
    list_->item(index)->setText(text);
}
void ListBox::InsertImpl(int index, const QString& text)
{
    // Keeps Click from being raised while an item is added, whatever Qt does to the current row.
    const QSignalBlocker block(list_);
    const int current = list_->currentRow();
    list_->insertItem(index, text);
    // The box is given to an item as it is added, so it depends on checkBoxes_ at that moment.
    if (checkBoxes_) {
        QListWidgetItem* item = list_->item(index);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // A list without a choice stays without one after the insertion.
    if (current < 0)
        list_->setCurrentRow(-1);
}
void ListBox::RemoveImpl(int index)
{
    // takeItem removes the item from the list and hands over its ownership, so it has to be
    // deleted here.
    delete list_->takeItem(index);
}
void ListBox::ClearImpl()
{
    list_->clear();
}
int ListBox::CurrentImpl() const
{
    return list_->currentRow();
}
void ListBox::SetCurrentImpl(int index)
{
    list_->setCurrentRow(index);
    // Keeps the two in step: with ListIndex at -1, no item is left marked as selected.
    if (index < 0)
        list_->clearSelection();
}
QVariant ListBox::DataImpl(int index) const
{
    return list_->item(index)->data(Qt::UserRole);
}
void ListBox::SetDataImpl(int index, const QVariant& data)
{
    list_->item(index)->setData(Qt::UserRole, data);
}

// ---------------------------------------------------------------- Frame

namespace {

// A frame drawn as an etched line around the ground of the window it stands
// in: the style's own shaded panel would set the labels and controls inside,
// which fill their ground with the window's colour, off as lighter patches.
class FrameWidget : public QGroupBox {
protected:
    // Lets the style draw the title without its panel, then draws the line itself in two shades.
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionGroupBox option;
        initStyleOption(&option);
        // The line runs below the title, where the style lays the title out.
        QRect frame = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, this);
        if (!title().isEmpty()) {
            const QRect label =
                style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
            // The top edge moves down when the title reaches below it: with a frame top at 8 and a
            // title bottom at 15 the line starts at 17.
            frame.setTop(std::max(frame.top(), label.bottom() + 2));
        }
        option.subControls &= ~QStyle::SC_GroupBoxFrame;
        painter.drawComplexControl(QStyle::CC_GroupBox, option);
        // A flat frame shows its title alone, and one under 4 pixels has no room for the double
        // line.
        if (isFlat() || frame.width() < 4 || frame.height() < 4)
            return;
        painter.setPen(detail::ToColor(gdi::GetSysColor(gdi::COLOR_BTNSHADOW)));
        // The dark rectangle and the light one drawn over it lie one pixel apart, which makes the
        // groove. In a frame 100 wide the dark one covers columns 0 to 98 and the light one 1 to
        // 99, so both stay inside.
        painter.drawRect(frame.adjusted(0, 0, -2, -2));
        painter.setPen(detail::ToColor(gdi::GetSysColor(gdi::COLOR_BTNHIGHLIGHT)));
        painter.drawRect(frame.adjusted(1, 1, -1, -1));
    }
};

} // namespace

Frame::Frame(Container* container, const QString& caption) : Control(new FrameWidget, container)
{
    auto* box = static_cast<QGroupBox*>(Widget());
    box->setTitle(caption);
    box->resize(160, 100);
}

QString Frame::Caption() const
{
    return static_cast<QGroupBox*>(Widget())->title();
}

void Frame::SetCaption(const QString& caption)
{
    static_cast<QGroupBox*>(Widget())->setTitle(caption);
}

// Style 0 sets the flat flag, which paintEvent tests before it draws the line, and a style sheet
// that takes away the room kept for border and margins. Other values undo both.
void Frame::SetBorderStyle(int style)
{
    auto* box = static_cast<QGroupBox*>(Widget());
    box->setFlat(style == 0);
    box->setStyleSheet(style == 0 ? QStringLiteral("QGroupBox { border: none; margin: 0; padding: 0; }")
                                  : QString());
}

void Frame::Refresh()
{
    // repaint draws at once, before the call returns, while update would wait for the event loop.
    Widget()->repaint();
}

// ---------------------------------------------------------------- Image

class ImageWidget : public QWidget {
public:
    // The control whose picture is drawn, set by the Image constructor just after the widget is
    // made; paintEvent draws nothing while it is null.
    Image* image = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!image || image->picture_.isNull())
            return;
        QPainter painter(this);
        if (image->stretch_) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            // Fills the whole widget, so the picture's proportions change with the control's; the
            // branch below draws it at its own size from the top left corner.
            painter.drawImage(rect(), image->picture_);
        } else {
            painter.drawImage(0, 0, image->picture_);
        }
    }
};

Image::Image(Container* container) : Control(new ImageWidget, container)
{
    static_cast<ImageWidget*>(Widget())->image = this;
}

void Image::SetPicture(const QImage& picture)
{
    picture_ = picture;
    // Without Stretch the control takes the picture's size. A null picture leaves the size alone
    // and just empties the area.
    if (!stretch_ && !picture.isNull())
        Widget()->resize(picture.size());
    Widget()->update();
}

void Image::SetPicture(const gdi::Picture* picture)
{
    SetPicture(picture && picture->Handle() ? picture->Handle()->image : QImage());
}

// Turning Stretch off brings the control back to the picture's size; turning it on keeps the
// present size and scales the picture into it.
void Image::SetStretch(bool stretch)
{
    stretch_ = stretch;
    if (!stretch_ && !picture_.isNull())
        Widget()->resize(picture_.size());
    Widget()->update();
}

} // namespace forms
