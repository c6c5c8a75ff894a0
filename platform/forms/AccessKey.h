#pragma once
// A label that names a control. Labels show their captions as they are (a
// name or a path with "&" reads as the user wrote it); only a label that
// names a control reads a single "&" in its caption as that control's access
// key (Alt and the letter put the focus there; the letter shows underlined,
// "&&" shows one "&").

namespace forms {

class Control;
class Label;

// `label` names `target`; null makes the label plain again.
void SetAccessKeyFor(Label& label, Control* target);

} // namespace forms
