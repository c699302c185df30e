#pragma once

#include <QLineEdit>
#include <QPointer>

class TextField;

// The toolkit input inside a TextField; reports focus changes to it.
class LineEdit : public QLineEdit {
    Q_OBJECT
public:
    LineEdit(TextField* field, QWidget* parent);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Tab and Shift+Tab go on through the window's elements, as from anywhere else.
    bool focusNextPrevChild(bool next) override;

private:
    QPointer<TextField> _field;
};
