#include "tools/citysim/StartImages.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <mutex>

namespace citysim {
namespace {

void drawBus(QPainter& p, const QRectF& body, const QColor& colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(body, body.height() * 0.12, body.height() * 0.12);
    p.setBrush(QColor(220, 240, 255));
    const double w = body.width() / 6.0;
    for (int i = 0; i < 5; ++i)
        p.drawRoundedRect(QRectF(body.left() + w * 0.3 + i * w * 1.1, body.top() + body.height() * 0.15, w * 0.85,
                                 body.height() * 0.35),
                          4, 4);
    p.setBrush(QColor(40, 40, 40));
    const double r = body.height() * 0.16;
    for (double x : {body.left() + body.width() * 0.2, body.right() - body.width() * 0.2})
        p.drawEllipse(QPointF(x, body.bottom()), r, r);
}

QImage background(int variant)
{
    QImage image(640, 960, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 960);
    sky.setColorAt(0, variant == 1 ? QColor(66, 183, 234) : QColor(244, 131, 32));
    sky.setColorAt(1, QColor(255, 255, 255));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 236, 150));
    p.drawEllipse(QPointF(500, 180), 70, 70);
    // A skyline and a road with one bus on it.
    p.setBrush(QColor(90, 110, 130));
    for (int i = 0; i < 8; ++i)
        p.drawRect(QRectF(i * 80 + 6, 600 - (i * 37 % 5 + 2) * 45.0, 68, (i * 37 % 5 + 2) * 45.0));
    p.setBrush(QColor(70, 70, 70));
    p.drawRect(QRectF(0, 600, 640, 200));
    p.setBrush(QColor(250, 250, 250));
    for (int i = 0; i < 8; ++i)
        p.drawRect(QRectF(i * 90 + 10, 695, 50, 8));
    drawBus(p, QRectF(150, 560, 340, 120), variant == 1 ? QColor(0, 132, 236) : QColor(129, 189, 12));
    return image;
}

QImage logo(int variant)
{
    QImage image(400, 120, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(variant == 1 ? QColor(66, 183, 234) : QColor(238, 89, 112));
    p.drawEllipse(QRectF(10, 10, 100, 100));
    drawBus(p, QRectF(30, 40, 60, 32), QColor(255, 255, 255));
    p.setBrush(QColor(60, 60, 60));
    p.drawRoundedRect(QRectF(130, 35, 250, 18), 9, 9);
    p.drawRoundedRect(QRectF(130, 67, 180, 18), 9, 9);
    return image;
}

}  // namespace

QByteArray startImagePng(const QString& fileName)
{
    static std::mutex mutex;
    static QHash<QString, QByteArray> cache;
    std::lock_guard lock(mutex);
    if (auto it = cache.constFind(fileName); it != cache.cend())
        return *it;

    QImage image;
    if (fileName == QLatin1String("bg1.png") || fileName == QLatin1String("bg2.png"))
        image = background(fileName.at(2).digitValue());
    else if (fileName == QLatin1String("logo1.png") || fileName == QLatin1String("logo2.png"))
        image = logo(fileName.at(4).digitValue());
    else
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    cache.insert(fileName, png);
    return png;
}

}  // namespace citysim
