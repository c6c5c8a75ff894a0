#include "platform/forms/Form.h"

#include <QWidget>

namespace forms {

Form::Form() : window_(std::make_unique<QWidget>()) {}

Form::~Form() = default;

QString Form::Caption() const
{
    return window_->windowTitle();
}

void Form::SetCaption(const QString& caption)
{
    window_->setWindowTitle(caption);
}

void Form::Move(int left, int top, int width, int height)
{
    window_->setGeometry(left, top, width, height);
}

void Form::Show()
{
    window_->show();
}

void Form::Hide()
{
    window_->hide();
}

bool Form::Visible() const
{
    return window_->isVisible();
}

QWidget* Form::Widget() const
{
    return window_.get();
}

} // namespace forms
