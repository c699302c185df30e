#include "Platform/UI/detail/KeyboardView.h"

#include <QPainter>
#include <QPointer>

#include "Platform/UI/Font.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/Window.h"

namespace {
QPointer<KeyboardView> gShown;
}

KeyboardView::KeyboardView()
{
    setBackgroundColor(Color::rgb(209, 213, 219));
}

void KeyboardView::showIn(Window* window, bool shown)
{
    if (!shown) {
        if (gShown)
            gShown->deleteLater();
        if (gShown)
            gShown->removeFromSuperview();
        gShown = nullptr;
        return;
    }
    if (!window || gShown)
        return;
    gShown = new KeyboardView();
    gShown->setFrame(QRectF(0, window->height() - Keyboard::kHeight, window->width(), Keyboard::kHeight));
    window->addOverlay(gShown);
}

void KeyboardView::refresh()
{
    if (gShown)
        gShown->setNeedsDisplay();
}

void KeyboardView::drawContent(QPainter& p)
{
    static const char* rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    const double keyW = (width() - 6) / 10.0 - 6, keyH = 40;
    p.setFont(Font::systemFontOfSize(20).toQFont());
    for (int r = 0; r < 3; ++r) {
        const QString row = QString::fromLatin1(rows[r]);
        const double rowWidth = row.size() * (keyW + 6);
        const double x0 = (width() - rowWidth) / 2 + 3;
        const double y = 10 + r * (keyH + 12);
        for (int i = 0; i < row.size(); ++i) {
            const QRectF key(x0 + i * (keyW + 6), y, keyW, keyH);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(136, 138, 142));
            p.drawRoundedRect(key.translated(0, 1), 5, 5);
            p.setBrush(Qt::white);
            p.drawRoundedRect(key, 5, 5);
            p.setPen(Qt::black);
            p.drawText(key, Qt::AlignCenter, row.mid(i, 1));
        }
    }
    const QRectF space(width() / 2 - 80, 166, 160, keyH);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(space, 5, 5);
    const QRectF ret(width() - 88, 166, 82, keyH);
    p.setBrush(QColor(0, 122, 255));
    p.drawRoundedRect(ret, 5, 5);
    p.setPen(Qt::white);
    p.setFont(Font::systemFontOfSize(16).toQFont());
    p.drawText(ret, Qt::AlignCenter, Keyboard::returnKeyTitle(Keyboard::instance()->returnKeyType()));
    p.setPen(Qt::black);
    p.drawText(space, Qt::AlignCenter, QStringLiteral("空格"));
}
