/*
 * Builds a line record from the static database, turns favourite presses into a new state and a
 * toast, lists candidate line names, and lays out the line header view. The header's direction
 * label and switch button are handed out to the screens, which fill them in and wire them up.
 */
#include "Classes/Bus/LineScreenParts.h"

#include "Classes/Data/DB/FMDBCityStaticBusData.h"
#include "Classes/Data/DB/FMDBUserData.h"
#include "Classes/Widget/ImageLabel.h"
#include "Platform/UI/AttributedString.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"

namespace LineScreenParts {

EstationFull staticLineRecord(FMDBCityStaticBusData& db, const QString& lineId, int sid)
{
    const StationTypePosWithLineMsg line = db.selectLineWithLineID(lineId);
    EstationFull record = EstationFull::initWithLineHomeFullWithStations(line.stations);
    LineInLineHomeFull& header = record.lineHome.lineInLineHomeFull;
    header.name = line.LineName;
    header.fistTime = line.LineFirstTime;
    header.lastTime = line.LineLastTime;
    header.lineId = line.LineID.toInt();
    record.reqStaId = sid;
    record.oppsite.lid = db.selectOppositeLineIDWithLineID(lineId).toInt();
    // The name of station sid is needed to find the matching station on the opposite line. If
    // several stations share the id, the last one wins; an unknown sid leaves the name empty.
    QString requested;
    for (const StationTypePos& station : line.stations) {
        if (station.stationId == sid)
            requested = station.name;
    }
    record.oppsite.sid = db.selectOppositeStationIDWithLineID(lineId, line.LineName, requested).toInt();
    return record;
}

FavouriteToggle afterDelete(bool deleted)
{
    if (deleted)
        return {false, QStringLiteral("已取消收藏")};
    // A failed delete leaves the line a favourite, so collected stays true.
    return {true, QStringLiteral("删除失败")};
}

FavouriteToggle saveFavourite(FMDBUserData& db, const QString& lineName, int lid, const QStringList& fromToStation)
{
    // A save needs a nonzero line id and exactly two end names, of which the second, the terminus,
    // is stored; otherwise the database is not touched.
    const bool saved = lid != 0 && fromToStation.size() == 2
        && db.saveLineCollectionWithLineName(lineName, lid, fromToStation.at(1));
    return {saved, saved ? QStringLiteral("收藏成功") : QStringLiteral("收藏失败")};
}

QStringList candidateNames(const EStationFuzzy& fuzzy)
{
    QStringList names;
    for (const LineTypeRun& line : fuzzy.lineTypeRuns)
        names.append(line.name);
    return names;
}

LineHeaderView::LineHeaderView(double width, double switchTop) : View(QRectF(0, 0, width, 110))
{
    setBackgroundColor(Color::whiteColor());
    setShadowColor(Color::grayColor());
    setShadowOffset(QSizeF(0, 3));
    setShadowRadius(1);
    setShadowOpacity(0.1);
    _direction = new Label(QRectF(5, 0, 250, 50));
    _direction->setFont(Font::systemFontOfSize(15));
    addSubview(_direction);
    // Two 1-high grey rules, the first right under the 50-high direction label.
    for (double y : {50.0, 81.0}) {
        auto* rule = new View(QRectF(0, y, width, 1));
        rule->setBackgroundColor(Color::fromHex(QStringLiteral("#d9d9d9")));
        addSubview(rule);
    }
    const Image switching = Image::named(QStringLiteral("icon_transfer_switching_n.png"));
    // The button takes the normal image's size and a fixed x of 270; only its top comes from the
    // caller.
    _switchBus = new Button(QRectF(QPointF(270, switchTop), switching.size()));
    _switchBus->setBackgroundImage(switching);
    _switchBus->setBackgroundImage(Image::named(QStringLiteral("icon_transfer_switching_p.png")),
                                   ControlStateHighlighted);
    // The same picture as the swap of a journey's end points; here it turns the line around.
    _switchBus->setAccessibilityLabel(QStringLiteral("换向"));
    addSubview(_switchBus);
}

ImageLabel* LineHeaderView::addRow(const QRectF& frame, const QString& image)
{
    auto* label = new ImageLabel(frame);
    label->setImage(Image::named(image));
    label->setTextColor(Color::grayColor());
    label->setFont(Font::systemFontOfSize(13));
    addSubview(label);
    return label;
}

void LineHeaderView::setLastStation(const QString& lastStation)
{
    AttributedString text(lastStation.isEmpty() ? QString() : QStringLiteral("开往 %1").arg(lastStation));
    // The larger font starts at index 3, past "开往 ", and runs for the terminus's length; a
    // 4-character terminus covers indices 3 to 6. An empty terminus gives empty text and a range
    // of length 0.
    text.addFont(Font::systemFontOfSize(22), 3, int(lastStation.size()));
    _direction->setAttributedText(text);
}

}  // namespace LineScreenParts
