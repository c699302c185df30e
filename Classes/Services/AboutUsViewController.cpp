/*
 * Lays out the About page once the view loads: a scroll view holds the logo, name, version and
 * data-source labels, then a contact heading and the contact lines at fixed points. Every label
 * goes through labelWithText, which adds it to the scroll view before the caller restyles it. Taps
 * on clickable labels come back by tag to ClickableUIlabelTouchesWtihTag, which pushes the
 * microblog page or hands a mail to the settings' address to the mail program.
 */
#include "Classes/Services/AboutUsViewController.h"

#include "Classes/App/CommonUtils.h"
#include "Classes/App/PortraitNavgationViewController.h"
#include "Classes/Data/DB/DataSourceDBManager.h"
#include "Classes/Services/AboutRules.h"
#include "Classes/Services/UsageAgreementViewController.h"
#include "Classes/Services/WebViewController.h"
#include "Classes/Widget/DialogUtils.h"
#include "Platform/Core/AppResources.h"
#include "Platform/Core/Config.h"
#include "Platform/Core/Device.h"
#include "Platform/Share/MailComposer.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ScrollView.h"

namespace {
const QString kAppDisplayName = QStringLiteral("嵘洲公交");
}

void AboutUsViewController::viewDidLoad()
{
    BaseTitleClickableViewController::viewDidLoad();
    _scrollView = new ScrollView(view()->bounds());
    _scrollView->setBackgroundColor(Color::rgb(241, 241, 241));
    // The content is 64 points taller than the view, so the page scrolls a little even when
    // everything fits.
    _scrollView->setContentSize(QSizeF(view()->width(), view()->height() + 64));
    view()->addSubview(_scrollView);
    setTitleViewWithTitleTextWithoutIcon(AppResources::localizedString(QStringLiteral("More_Item4")));
    // Runs after the scroll view exists, since every label is added to it.
    setUpAboutViews();
}

void AboutUsViewController::setUpAboutViews()
{
    const double W = view()->width();
    const double H = view()->height();
    // x 107.5 and width 105 centre the logo on a 320-point-wide view (107.5 + 105 + 107.5 = 320);
    // the name below uses the same column.
    auto* logo = new ImageView(QRectF(107.5, 13.5, 105, 105));
    logo->setImage(Image::named(QStringLiteral("about_us_logo.png")));
    _scrollView->addSubview(logo);

    Label* name = labelWithText(kAppDisplayName, QRectF(107.5, 118.5, 105, 30));
    name->setFont(Font::boldSystemFontOfSize(24));
    Label* version = labelWithText(QStringLiteral("%1:%2").arg(AppResources::localizedString(QStringLiteral("VersionCode")),
                                                             Device::current().appVersion()),
                                   QRectF(0, 148.5, W, 20));
    version->setFont(Font::systemFontOfSize(14));
    // The sources are those stored for the city currently chosen, read each time the page loads.
    const QList<BusSupport> sources = DataSourceDBManager::initWithCityCode(CommonUtils::getCurrentCityCode()).getAllRecord();
    Label* source = labelWithText(AboutRules::dataSourceText(sources), QRectF(0, 168.5, W, 20));
    source->setFont(Font::systemFontOfSize(12));

    // The contact block starts lower on taller views: a 480-point view gives S = 32 + 188.5 =
    // 220.5.
    const double S = H / 15 + 188.5;
    auto* contactImage = new ImageView(QRectF(0, S, 10, 20));
    contactImage->setImage(Image::named(QStringLiteral("about_us_contact_img.png")));
    _scrollView->addSubview(contactImage);
    Label* contact = labelWithText(QStringLiteral("联系我们"), QRectF(20, S, 200, 20));
    contact->setFont(Font::systemFontOfSize(16));
    contact->setTextAlignment(TextAlignment::Left);

    const QStringList lines = AboutRules::contactLines();
    // Lines every 20 points from S + 35; the first company shares the line of "技术支持：".
    double y = S + 35;
    for (int i = 0; i < lines.size(); ++i) {
        const bool indented = i >= lines.size() - 3;
        if (i == lines.size() - 3)
            y -= 20;
        addContactUsLabel(lines.at(i), indented ? 85 : 20, y, W - 20, 20);
        y += 20;
    }
}

Label* AboutUsViewController::labelWithText(const QString& text, const QRectF& frame)
{
    auto* label = new Label(frame);
    label->setText(text);
    label->setBackgroundColor(Color::clearColor());
    label->setTextAlignment(TextAlignment::Center);
    _scrollView->addSubview(label);
    labelY += labelH;
    return label;
}

Label* AboutUsViewController::addContactUsLabel(const QString& text, double x, double y, double w, double h)
{
    // Restyles labelWithText's centred label as grey 13-point text aligned left.
    Label* label = labelWithText(text, QRectF(x, y, w, h));
    label->setTextColor(Color::grayColor());
    label->setFont(Font::systemFontOfSize(13));
    label->setTextAlignment(TextAlignment::Left);
    return label;
}

Label* AboutUsViewController::addContactUsLabel(const QString& text, double x, double y, double w, double h,
                                                bool clickable, int tag)
{
    // A label that is not clickable gets the plain grey style; only a clickable one becomes a
    // ClickableUIlabel that reports its taps here with its tag.
    if (!clickable)
        return addContactUsLabel(text, x, y, w, h);
    auto* label = new ClickableUIlabel(QRectF(x, y, w, h));
    label->setText(text);
    label->setBackgroundColor(Color::clearColor());
    label->setFont(Font::systemFontOfSize(13));
    label->setOriginColor(Color::rgb(85, 92, 118));
    label->setTag(tag);
    label->setClickDelegate(this);
    _scrollView->addSubview(label);
    labelY += labelH;
    return label;
}

void AboutUsViewController::ClickableUIlabelTouchesWtihTag(ClickableUIlabel*, long tag)
{
    const Config config = Config::shared();
    // Tags other than kMailLabelTag and kMicroblogLabelTag do nothing; both addresses are read
    // from the settings at tap time.
    if (tag == kMailLabelTag)
        showMailPickerWithRecipients({config.value(Config::kContactMail)});
    else if (tag == kMicroblogLabelTag)
        openWebViewWithUrl(config.value(Config::kContactMicroblog));
}

void AboutUsViewController::openWebViewWithUrl(const QString& url)
{
    // Without a navigation controller nothing is pushed.
    if (NavigationController* nav = navigationController())
        nav->pushViewController(WebViewController::initWithStrUrl(url, QStringLiteral("微博")), true);
}

void AboutUsViewController::showMailPickerWithRecipients(const QStringList& recipients)
{
    // The alert takes this page as its delegate when the device cannot send mail.
    if (MailComposer::canSendMail())
        displayMailComposerSheetWithRecipients(recipients);
    else
        DialogUtils::createDialogWithDelegate(this, QStringLiteral("设备不支持邮件功能"));
}

void AboutUsViewController::displayMailComposerSheetWithRecipients(const QStringList& recipients)
{
    // The desktop's mail program takes the mail from here; whatever becomes of it, the page stays.
    MailComposer composer;
    // Subject and body stay empty; only the recipients are filled in.
    composer.setSubject(QString());
    composer.setToRecipients(recipients);
    composer.setMessageBody(QString());
    composer.send();
}

void AboutUsViewController::helpAction()
{
    // Presented modally over this page, not pushed on its stack.
    presentViewController(PortraitNavgationViewController::initWithRootViewController(new UsageAgreementViewController()),
                          true);
}
