#pragma once

#include <QPointer>
#include <QStringList>

#include "Classes/App/BaseTitleClickableViewController.h"
#include "Classes/Widget/ClickableUIlabel.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/ScrollView.h"


// The About page: logo, name and version of the app, the current city's data sources and the
// maker's contact lines (from the settings).
class AboutUsViewController : public BaseTitleClickableViewController, public ClickUILabelProtocol {
    Q_OBJECT
public:
    static constexpr int kMailLabelTag = 1;
    static constexpr int kMicroblogLabelTag = 0;

    AboutUsViewController() = default;

    // Pushes, animated, a web page of the address titled "微博".
    void openWebViewWithUrl(const QString& url);
    // Hands a mail to the recipients to the mail program; without one, the alert
    // "设备不支持邮件功能".
    void showMailPickerWithRecipients(const QStringList& recipients);
    // Presents the usage agreement in a portrait navigation, animated.
    void helpAction();

    void ClickableUIlabelTouchesWtihTag(ClickableUIlabel* label, long tag) override;

    ScrollView* scrollView() const { return _scrollView; }

protected:
    void viewDidLoad() override;

private:
    void setUpAboutViews();
    Label* labelWithText(const QString& text, const QRectF& frame);
    Label* addContactUsLabel(const QString& text, double x, double y, double w, double h);
    Label* addContactUsLabel(const QString& text, double x, double y, double w, double h, bool clickable, int tag);
    void displayMailComposerSheetWithRecipients(const QStringList& recipients);

    QPointer<ScrollView> _scrollView;
    double labelX = 0;
    double labelY = 0;
    double labelH = 20;
};
