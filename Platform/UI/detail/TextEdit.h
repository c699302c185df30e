#pragma once

#include <QPointer>
#include <QTextEdit>

class TextView;

// The toolkit input inside a TextView: plain text, no frame, no scroll bars of its own (the
// text view scrolls it); reports focus changes to its view.
class TextEdit : public QTextEdit {
    Q_OBJECT
public:
    TextEdit(TextView* view, QWidget* parent);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QPointer<TextView> _view;
};
