#pragma once

#include "Classes/Widget/BaseCell.h"

class ImageView;
class Label;

// The app's common list row (city list, notices, feedback threads), 64 points high by design:
//
//   [icon]  main label                       [map] [bus] [>]
//           assistant label
//   ───────────────────────────────────────────────── bottom line
//
// The middle label fills the text column, centred vertically, for rows of one text. The left
// icon can go (hideLeftImgv), the texts then start where it stood. Every view keeps its place
// when the row grows or narrows: the right images follow the right edge, the texts the middle.
class CommCell : public BaseCell {
    Q_OBJECT
public:
    static constexpr double kDesignHeight = 64;

    explicit CommCell(TableViewCellStyle style = TableViewCellStyle::Default,
                      const QString& reuseIdentifier = QStringLiteral("CommCell"));

    ImageView* baseCellIcon() const { return _baseCellIcon; }
    ImageView* accessIconView() const { return _accessIconView; }
    ImageView* map() const { return _map; }
    ImageView* busData() const { return _busData; }
    ImageView* bottomline() const { return _bottomline; }
    Label* baseCellMainLabel() const { return _baseCellMainLabel; }
    Label* baseCellAssLabel() const { return _baseCellAssLabel; }
    Label* middleLabel() const { return _middleLabel; }

    // Hides the left icon, moves the main and assistant labels to its x and clears the images
    // of the two right marks.
    void hideLeftImgv();

    void prepareForReuse() override;

private:
    ImageView* _baseCellIcon = nullptr;
    ImageView* _accessIconView = nullptr;
    ImageView* _map = nullptr;
    ImageView* _busData = nullptr;
    ImageView* _bottomline = nullptr;
    Label* _baseCellMainLabel = nullptr;
    Label* _baseCellAssLabel = nullptr;
    Label* _middleLabel = nullptr;
};
