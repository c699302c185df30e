#include "Classes/Services/SinaWeiboShareViewController.h"

#include "Classes/Widget/DialogUtils.h"
#include "Platform/Share/MicroblogClient.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TextView.h"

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
    const QRectF frame(f.x() - 30, f.y() - 10, f.width() + 60, f.height() - 50);
    _content->setFrame(frame);
    _contentImgV->setFrame(frame);
}

void SinaWeiboShareViewController::setButtons()
{
    if (_sinaweibo && _sinaweibo->isLoggedIn())
        setUpBarButtonWithType(BarButtonKindShare, &SinaWeiboShareViewController::shareAction);
    else
        setUpBarButtonWithType(BarButtonKindLogin, &SinaWeiboShareViewController::loginAction);
}

void SinaWeiboShareViewController::loginAction()
{
    userInfo.clear();
    statuses.clear();
    if (_sinaweibo)
        _sinaweibo->logIn();
}

void SinaWeiboShareViewController::shareAction()
{
    if (sharingWeibo)
        return;
    const QString text = _content->text();
    if (text.size() > kMaxStatusLength) {
        DialogUtils::createDialogWithDelegate(this, QStringLiteral("分享文字过长,无法发表微博"));
        return;
    }
    sharingWeibo = true;
    if (_sinaweibo) {
        const QVariantMap params{{QStringLiteral("status"), text},
                                 {QStringLiteral("pic"), QStringLiteral("weibo_share_photo.png")}};
        _sinaweibo->requestWithURL(QStringLiteral("statuses/upload.json"), params, QStringLiteral("POST"), nullptr);
    }
    vctrlBack();
}

void SinaWeiboShareViewController::vctrlBack()
{
    // Shown as the root of a presented navigation: that is what goes.
    ViewController* shown = navigationController() ? static_cast<ViewController*>(navigationController()) : this;
    if (shown->presentingViewController())
        shown->dismissViewControllerAnimated(true);
}

void SinaWeiboShareViewController::alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex)
{
    BaseViewController::alertViewClickedButtonAtIndex(alertView, buttonIndex);
    if (alertView->tag() == 1)
        vctrlBack();
}
