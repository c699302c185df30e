/*
 * Edits the share text and posts it through a microblog client: the one set on the screen, else
 * the app delegate's, else a static default client. viewDidLoad widens the text box and picks the
 * share or log-in bar button from the client's log-in state. shareAction checks the length, marks
 * sharing, sends the upload with the delegate as listener and closes the screen.
 */
#include "Classes/Services/SinaWeiboShareViewController.h"

#include "Classes/App/kavriAppDelegate.h"
#include "Classes/Widget/DialogUtils.h"
#include "Platform/Share/MicroblogClient.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TextView.h"

MicroblogClient* SinaWeiboShareViewController::sinaweibo() const
{
    // Returned when there is no application delegate, so that case still yields a client to call.
    static MicroblogClient absent;
    if (_sinaweibo)
        return _sinaweibo;
    kavriAppDelegate* app = kavriAppDelegate::sharedDelegate();
    return app ? app->sinaweibo() : &absent;
}

void SinaWeiboShareViewController::viewDidLoad()
{
    ErrorCorrectionViewController::viewDidLoad();
    setUpView();
    setTitle(QStringLiteral("微博分享"));
    _content->setText(postStatusText);
    setButtons();
}

void SinaWeiboShareViewController::setUpView()
{
    const QRectF f = _content->frame();
    // Grows the box by 30 on each side and moves it up 10, and cuts 50 from its height: a 260 x
    // 200 box at (30, 20) becomes 320 x 150 at (0, 10).
    const QRectF frame(f.x() - 30, f.y() - 10, f.width() + 60, f.height() - 50);
    _content->setFrame(frame);
    _contentImgV->setFrame(frame);
}

void SinaWeiboShareViewController::setButtons()
{
    if (sinaweibo()->isLoggedIn())
        setUpBarButtonWithType(BarButtonKindShare, &SinaWeiboShareViewController::shareAction);
    else
        setUpBarButtonWithType(BarButtonKindLogin, &SinaWeiboShareViewController::loginAction);
}

void SinaWeiboShareViewController::loginAction()
{
    userInfo.clear();
    statuses.clear();
    sinaweibo()->logIn();
}

void SinaWeiboShareViewController::shareAction()
{
    // Blocks a second post while one is marked as sharing; the flag only changes back through
    // setSharingWeibo.
    if (sharingWeibo)
        return;
    const QString text = _content->text();
    // Length counts UTF-16 units, so a text of exactly 140 units still posts.
    if (text.size() > kMaxStatusLength) {
        DialogUtils::createDialogWithDelegate(this, QStringLiteral("分享文字过长,无法发表微博"));
        return;
    }
    sharingWeibo = true;
    // The picture goes by its resource name; a client would read it from the app's resources.
    const QVariantMap params{{QStringLiteral("status"), text},
                             {QStringLiteral("pic"), QStringLiteral("weibo_share_photo.png")}};
    sinaweibo()->requestWithURL(QStringLiteral("statuses/upload.json"), params, QStringLiteral("POST"),
                                kavriAppDelegate::sharedDelegate());
    vctrlBack();
}

Button* SinaWeiboShareViewController::addButonWithX(double x, double y, const QString& imgStr,
                                                    void (SinaWeiboShareViewController::*action)())
{
    auto* button = new Button(QRectF(x - 25, y + 5, 20, 20));
    button->setBackgroundImage(Image::named(imgStr));
    if (action)
        button->addTarget(this, action, ControlEventTouchUpInside);
    view()->addSubview(button);
    return button;
}

void SinaWeiboShareViewController::vctrlBack()
{
    // Shown as the root of a presented navigation: that is what goes.
    NavigationController* nav = navigationController();
    // With no navigation controller, or with this screen as the stack's first controller, the
    // screen counts as root.
    const bool isRoot = !nav || nav->viewControllers().value(0) == this;
    ViewController* shown = nav && isRoot ? static_cast<ViewController*>(nav) : this;
    if (isRoot && shown->presentingViewController())
        shown->dismissViewControllerAnimated(true);
    else if (nav && !isRoot)
        nav->popViewControllerAnimated(true);
}

void SinaWeiboShareViewController::alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex)
{
    BaseViewController::alertViewClickedButtonAtIndex(alertView, buttonIndex);
    // An alert tagged 1 closes the screen after the base class has handled the tap.
    if (alertView->tag() == 1)
        vctrlBack();
}
