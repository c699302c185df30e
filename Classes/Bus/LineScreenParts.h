#pragma once

#include <QString>
#include <QStringList>

#include "Classes/Data/Model/EStationFuzzy.h"
#include "Classes/Data/Model/EstationFull.h"
#include "Platform/UI/View.h"

class Button;
class FMDBCityStaticBusData;
class FMDBUserData;
class ImageLabel;
class Label;

// What the line screen and the line-at-station screen share: the line drawn from the static
// data, the header over the stations, the favourite toggle and the names of candidate lines.
namespace LineScreenParts {

// The line as the static data knows it, asked about at station `sid`: stations, name, times,
// the opposite direction and its station. A line the data lacks gives a record without stations
// or name.
EstationFull staticLineRecord(FMDBCityStaticBusData& db, const QString& lineId, int sid);

// The favourite button of a line screen pressed: a favourite is deleted (the screen's
// `deleteCollected`), any other line saved with its terminus (which is unknown before the
// stations are: then the save fails). Whether the line is a favourite afterwards and the toast.
struct FavouriteToggle {
    bool collected = false;
    QString toast;
};
FavouriteToggle afterDelete(bool deleted);
FavouriteToggle saveFavourite(FMDBUserData& db, const QString& lineName, int lid, const QStringList& fromToStation);

QStringList candidateNames(const EStationFuzzy& fuzzy);

// The white header of a line screen: "开往 <terminus>", two rules, rows of small icons with
// grey texts, and the direction switch.
class LineHeaderView : public View {
    Q_OBJECT
public:
    // The switch button's top edge differs between the screens.
    LineHeaderView(double width, double switchTop);

    ImageLabel* addRow(const QRectF& frame, const QString& image);
    // Nothing while the terminus is unknown.
    void setLastStation(const QString& lastStation);
    Label* direction() const { return _direction; }
    Button* switchButton() const { return _switchBus; }

private:
    Label* _direction = nullptr;
    Button* _switchBus = nullptr;
};

}  // namespace LineScreenParts
