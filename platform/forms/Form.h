#pragma once
#include <QString>
#include <memory>

class QWidget;

namespace forms {

// A top-level window.
class Form {
public:
    Form();
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    QString Caption() const;
    void SetCaption(const QString& caption);
    void Move(int left, int top, int width, int height);
    void Show();
    void Hide();
    bool Visible() const;

    // The window itself, for the rest of the platform layer.
    QWidget* Widget() const;

private:
    std::unique_ptr<QWidget> window_;
};

} // namespace forms
