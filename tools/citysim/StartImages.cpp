/*
 * Draws the server's fixed start-screen, logo and home-tile pictures from QPainter shapes and
 * hands them out as PNG bytes by file name. startImagePng is the entry point. It maps a name to
 * one of the drawing helpers, encodes the result, and keeps it in a process-wide cache guarded by
 * a mutex. Sized background names are parsed back through screenPixelsFromText, the same bounds
 * check applied to a handshake's screen size, and backgroundFileName builds those names. drawBus
 * is shared by the background, the logo and the poster.
 */
#include "tools/citysim/StartImages.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRegularExpression>
#include <mutex>

namespace citysim {
namespace {

// With w a sixth of the body, the five windows are 0.85w wide at steps of 1.1w and end at 5.55w,
// inside the body. The wheels are centred on the bottom edge a fifth in from each end, so half of
// each hangs below.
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

// Drawn for the screen it is shown on: the scene keeps its proportions at any width, and a
// taller screen gets more sky and road rather than a stretched sun.
QImage background(int variant, QSize pixels)
{
    QImage image(pixels, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Everything is drawn in a 640-wide scene scaled to the real width. For 1280 x 1920 the scale
    // is 2, the scene height is 960 and the road starts at 600.
    const double scale = pixels.width() / 640.0;
    const double height = pixels.height() / scale;  // in the scene's 640-wide units
    const double ground = height * 0.625;
    p.scale(scale, scale);
    QLinearGradient sky(0, 0, 0, height);
    // Variant 1 gets the blue sky and blue bus; any other value gets the orange sky and green bus.
    sky.setColorAt(0, variant == 1 ? QColor(66, 183, 234) : QColor(244, 131, 32));
    sky.setColorAt(1, QColor(255, 255, 255));
    p.fillRect(QRectF(0, 0, 640, height), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 236, 150));
    // The sun's height follows the ground line, so a taller screen moves it down instead of
    // stretching it.
    p.drawEllipse(QPointF(500, ground * 0.3), 70, 70);
    // A skyline and a road with one bus on it.
    p.setBrush(QColor(90, 110, 130));
    // Heights come from (i * 37 % 5 + 2) * 45, a fixed pattern between 90 and 270. The first three
    // buildings are 90, 180 and 270 units tall.
    for (int i = 0; i < 8; ++i)
        p.drawRect(QRectF(i * 80 + 6, ground - (i * 37 % 5 + 2) * 45.0, 68, (i * 37 % 5 + 2) * 45.0));
    p.setBrush(QColor(70, 70, 70));
    p.drawRect(QRectF(0, ground, 640, 200));
    p.setBrush(QColor(250, 250, 250));
    // Lane marks sit 95 units below the ground line, every 90 units across.
    for (int i = 0; i < 8; ++i)
        p.drawRect(QRectF(i * 90 + 10, ground + 95, 50, 8));
    drawBus(p, QRectF(150, ground - 40, 340, 120), variant == 1 ? QColor(0, 132, 236) : QColor(129, 189, 12));
    return image;
}

QImage logo(int variant)
{
    // The background is transparent ARGB, so only the badge and the two bars are opaque.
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

// The tile pictures: white marks on a clear ground, 70 x 70 (35 points at two pixels a point).
QImage tileIcon(const QString& kind)
{
    // Starts fully transparent; only the white marks are opaque.
    QImage image(70, 70, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor white(255, 255, 255);
    if (kind == QLatin1String("guide")) {
        // A signpost: a pole and two boards pointing opposite ways.
        p.setPen(Qt::NoPen);
        p.setBrush(white);
        p.drawRoundedRect(QRectF(32, 8, 6, 58), 3, 3);
        p.drawPolygon(QPolygonF({{14, 12}, {52, 12}, {62, 21}, {52, 30}, {14, 30}}));
        p.drawPolygon(QPolygonF({{56, 36}, {18, 36}, {8, 45}, {18, 54}, {56, 54}}));
    } else if (kind == QLatin1String("hotline")) {
        // A headset: the band, two ear pieces and the microphone arm.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(white, 6, Qt::SolidLine, Qt::RoundCap));
        // Qt arc angles are in sixteenths of a degree, and 0 to 180 * 16 is the upper half: the
        // headband.
        p.drawArc(QRectF(12, 8, 46, 46), 0, 180 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(white);
        p.drawRoundedRect(QRectF(7, 30, 14, 22), 5, 5);
        p.drawRoundedRect(QRectF(49, 30, 14, 22), 5, 5);
        p.setPen(QPen(white, 4, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // The arc starts at six o'clock and turns 90 degrees counterclockwise to three o'clock.
        // That forms the microphone arm on the lower right, whose bottom point is where the
        // microphone is drawn.
        p.drawArc(QRectF(22, 34, 34, 28), 270 * 16, 90 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(white);
        p.drawEllipse(QPointF(38, 62), 5, 4);
    } else if (kind == QLatin1String("taxi")) {
        // A car seen from the side with the roof sign.
        p.setPen(Qt::NoPen);
        p.setBrush(white);
        p.drawRoundedRect(QRectF(27, 12, 16, 8), 2, 2);
        p.drawPolygon(QPolygonF({{18, 36}, {24, 22}, {46, 22}, {52, 36}}));
        p.drawRoundedRect(QRectF(6, 34, 58, 18), 6, 6);
        p.setBrush(QColor(0, 0, 0, 0));
        // Clear mode erases radius-8 wheel wells from the body. The radius-6 wheels drawn next
        // leave a 2-pixel transparent ring around each wheel.
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.drawEllipse(QPointF(20, 53), 8, 8);
        p.drawEllipse(QPointF(50, 53), 8, 8);
        // Restored before the wheels are drawn; otherwise they would erase instead of paint.
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setBrush(white);
        p.drawEllipse(QPointF(20, 53), 6, 6);
        p.drawEllipse(QPointF(50, 53), 6, 6);
    } else {
        // An unknown kind gives a null image, which startImagePng turns into empty bytes.
        return {};
    }
    return image;
}

// A picture that fills a small tile (72 x 102 points): a bus under a sunset.
QImage tilePoster()
{
    // Opaque RGB32, because the gradient covers every pixel.
    QImage image(144, 204, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 204);
    sky.setColorAt(0, QColor(142, 84, 233));
    sky.setColorAt(1, QColor(238, 89, 112));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 236, 150));
    p.drawEllipse(QPointF(104, 50), 22, 22);
    // White at alpha 60 gives faint circles in a staggered row, at y 78, 90 and 78.
    p.setBrush(QColor(255, 255, 255, 60));
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(24 + i * 30, 78 + (i % 2) * 12), 10, 10);
    p.setBrush(QColor(60, 50, 90));
    p.drawRect(QRectF(0, 160, 144, 44));
    drawBus(p, QRectF(18, 118, 108, 40), QColor(255, 255, 255));
    return image;
}

}  // namespace

QSize screenPixelsFromText(const QString& text)
{
    // Needs exactly one comma: "640,1136" gives 640 x 1136, while "640" or "1,2,3" give an invalid
    // QSize.
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 2)
        return {};
    bool wOk = false;
    bool hOk = false;
    const int w = parts[0].toInt(&wOk);
    const int h = parts[1].toInt(&hOk);
    // Bounds keep a made-up size from costing the simulator a huge picture.
    if (!wOk || !hOk || w < 160 || w > 2048 || h < 160 || h > 4096)
        return {};
    return {w, h};
}

QString backgroundFileName(int variant, QSize pixels)
{
    // Variant 2 at 640 x 1136 becomes "bg2_640x1136.png", the form startImagePng parses back.
    return QStringLiteral("bg%1_%2x%3.png").arg(variant).arg(pixels.width()).arg(pixels.height());
}

QByteArray startImagePng(const QString& fileName)
{
    // Function-local statics are initialised once. The lock is held for the whole call, drawing
    // included, so concurrent requests wait and each cached name is encoded only once.
    static std::mutex mutex;
    static QHash<QString, QByteArray> cache;
    std::lock_guard lock(mutex);
    if (auto it = cache.constFind(fileName); it != cache.cend())
        return *it;

    // The pattern accepts only variants 1 and 2 and up to four digits per side. The real bounds
    // come from screenPixelsFromText, so "bg1_100x200.png" matches here but yields no image.
    static const QRegularExpression sizedBackground(QStringLiteral("^bg([12])_(\\d{1,4})x(\\d{1,4})\\.png$"));
    QImage image;
    if (fileName == QLatin1String("bg1.png") || fileName == QLatin1String("bg2.png")) {
        // Character 2 of "bg1.png" is the variant digit; these two fixed names always get 640 x
        // 960.
        image = background(fileName.at(2).digitValue(), QSize(640, 960));
    } else if (const QRegularExpressionMatch m = sizedBackground.match(fileName); m.hasMatch()) {
        const QSize pixels = screenPixelsFromText(m.captured(2) + QLatin1Char(',') + m.captured(3));
        if (pixels.isValid())
            image = background(m.captured(1).toInt(), pixels);
    } else if (fileName == QLatin1String("logo1.png") || fileName == QLatin1String("logo2.png"))
        image = logo(fileName.at(4).digitValue());
    else if (fileName == QLatin1String("tile_poster@2x.png"))
        image = tilePoster();
    else if (fileName.startsWith(QLatin1String("tile_")) && fileName.endsWith(QLatin1String("@2x.png")))
        image = tileIcon(fileName.mid(5, fileName.size() - 5 - 7));
    // Unknown names and out-of-bounds sizes return empty and are never cached, so they are
    // re-examined on every request.
    if (image.isNull())
        return {};
    QByteArray png;
    // The PNG is encoded straight into the byte array through a QBuffer.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    cache.insert(fileName, png);
    return png;
}

}  // namespace citysim
