/*
 * Builds a table row of hot-city buttons from a list of cities and passes taps on to the delegate
 * by button index. setContentWithArray first deletes the buttons the row already holds, which
 * buttons() finds among the content view's subviews. It then adds one button per city, up to the
 * rule's maximum, and tags each with its position; onBtnClick reads that tag back.
 */
#include "Classes/App/HotCityTableCellTableViewCell.h"

#include "Classes/App/CityChooserRules.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"

HotCityTableCellTableViewCell::HotCityTableCellTableViewCell(TableViewCellStyle style, const QString& reuseIdentifier)
    : TableViewCell(style, reuseIdentifier)
{
    setSelectionStyle(TableViewCellSelectionStyle::None);
}

QList<Button*> HotCityTableCellTableViewCell::buttons() const
{
    QList<Button*> out;
    for (View* v : contentView()->subviews())
        if (auto* b = qobject_cast<Button*>(v))
            out.append(b);
    return out;
}

void HotCityTableCellTableViewCell::setContentWithArray(const QList<City>& cities)
{
    // A reused row starts over.
    for (Button* old : buttons())
        delete old;
    // Cities beyond CityChooserRules::kMaximumHotButtons get no button, and an empty list leaves
    // the row empty.
    const int count = std::min<int>(static_cast<int>(cities.size()), CityChooserRules::kMaximumHotButtons);
    for (int i = 0; i < count; ++i) {
        auto* button = new Button(CityChooserRules::hotButtonFrame(i), ButtonType::Custom);
        button->setBorderWidth(0.5);
        button->setBorderColor(Color::fromHex(QStringLiteral("#42b7ea")));
        button->setCornerRadius(2);
        button->setBackgroundColor(Color::whiteColor());
        button->setTitle(cities[i].name);
        button->setTitleColor(Color::blackColor());
        button->titleLabel()->setFont(Font::systemFontOfSize(14));
        button->titleLabel()->setLineBreakMode(LineBreakMode::TruncatingMiddle);
        // The tag is the index the delegate receives, so it must match the city's position in the
        // given list.
        button->setTag(i);
        button->addTarget(this, &HotCityTableCellTableViewCell::onBtnClick, ControlEventTouchUpInside);
        contentView()->addSubview(button);
    }
}

void HotCityTableCellTableViewCell::onBtnClick(Button* button)
{
    if (!button)
        return;
    if (HotCityButtonDelegate* d = delegate.get())
        d->onBtnClickWithIndex(button->tag());
}
