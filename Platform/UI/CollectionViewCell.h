#pragma once

#include <QPointer>
#include <QString>

#include "Platform/UI/View.h"

class CollectionView;

// A view a collection view shows and reuses: a cell, or a section header or footer.
class CollectionReusableView : public View {
    Q_OBJECT
public:
    explicit CollectionReusableView(const QRectF& frame = QRectF());

    QString reuseIdentifier() const { return _reuseIdentifier; }
    // Called before the view is handed out again by a dequeue.
    virtual void prepareForReuse() {}

private:
    friend class CollectionView;
    QString _reuseIdentifier;
};

// One item of a collection view. Screens put their views into contentView. Highlighted while a
// touch is down on it; a tap selects it (the collection view's delegate hears of it).
class CollectionViewCell : public CollectionReusableView {
    Q_OBJECT
protected:
    bool defaultIsAccessibilityElement() const override { return true; }
    unsigned defaultAccessibilityTraits() const override;

public:
    explicit CollectionViewCell(const QRectF& frame = QRectF());

    View* contentView() const { return _contentView; }
    View* backgroundView() const { return _backgroundView; }
    // Behind the content; owned by the cell.
    void setBackgroundView(View* view);
    View* selectedBackgroundView() const { return _selectedBackgroundView; }
    // Shown instead of the background while highlighted or selected.
    void setSelectedBackgroundView(View* view);

    bool isSelected() const { return _selected; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return _highlighted; }
    virtual void setHighlighted(bool highlighted);
    // The collection view showing this cell, or nullptr.
    CollectionView* collectionView() const;

    void prepareForReuse() override;
    void layoutSubviews() override;
    void touchesBegan(const Touch& touch) override;
    void touchesEnded(const Touch& touch) override;
    void touchesCancelled(const Touch& touch) override;

private:
    void updateBackgrounds();

    View* _contentView = nullptr;
    QPointer<View> _backgroundView;
    QPointer<View> _selectedBackgroundView;
    bool _selected = false;
    bool _highlighted = false;
};
