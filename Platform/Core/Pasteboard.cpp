#include "Platform/Core/Pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "Platform/Core/ServiceSlot.h"

namespace {

// The desktop clipboard; without a GUI application (a console tool) the text stays in the
// process so the copy still reads back.
class SystemPasteboard : public Pasteboard {
public:
    QString string() const override
    {
        QClipboard* clipboard = systemClipboard();
        return clipboard ? clipboard->text() : _local;
    }
    void setString(const QString& text) override
    {
        if (QClipboard* clipboard = systemClipboard())
            clipboard->setText(text);
        else
            _local = text;
    }

private:
    static QClipboard* systemClipboard()
    {
        return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
    }
    QString _local;
};

ServiceSlot<Pasteboard>& slot()
{
    static ServiceSlot<Pasteboard> s(
        []() -> std::unique_ptr<Pasteboard> { return std::make_unique<SystemPasteboard>(); });
    return s;
}

}  // namespace

Pasteboard& Pasteboard::generalPasteboard()
{
    return slot().get();
}

void Pasteboard::setShared(Pasteboard* replacement)
{
    slot().replace(replacement);
}
