/*
 * Sends the text typed on the report screen to the report server and answers with an alert. submit
 * guards with isSubmit, refuses empty text and posts the form through a NetworkUtils kept in
 * _submitRequest. finishSubmit or netWorkRequestFail then clears isSubmit. submitShouldPopBack,
 * set by submit, decides whether dismissing the next alert pops the screen.
 */
#include "Classes/Services/ErrorCorrectionViewController.h"

#include "Classes/App/ServerAddress.h"
#include "Classes/Services/ServiceRequests.h"
#include "Classes/Widget/DialogUtils.h"
#include "Platform/Core/AppResources.h"
#include "Platform/Core/Device.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TextView.h"

void ErrorCorrectionViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // The text area on its white card, inset so the share screen can widen it.
    const double width = view()->bounds().width();
    // Inset 40 points from each side. On a 320-wide view the card is 240 wide at x 40, and 270
    // high.
    const QRectF area(40, 22, width - 80, 270);
    _contentImgV = new ImageView(area);
    _contentImgV->setBackgroundColor(Color::white(1.0));
    _contentImgV->setCornerRadius(6);
    _contentImgV->setBorderWidth(0.5);
    _contentImgV->setBorderColor(Color::white(0.8));
    // The text view shares the card's frame and is added after it, so it draws on top of the card.
    _content = new TextView(area);
    _content->setFont(Font::systemFontOfSize(16));
    _content->setBackgroundColor(Color::clearColor());
    view()->addSubview(_contentImgV);
    view()->addSubview(_content);
    initSubmit();
    setTitle(AppResources::localizedString(QStringLiteral("ErrorCorrection")));
}

void ErrorCorrectionViewController::initSubmit()
{
    setUpBarButtonWithType(BarButtonKindFinish, &ErrorCorrectionViewController::submit);
}

void ErrorCorrectionViewController::hideKeyboard()
{
    if (_content)
        _content->resignFirstResponder();
}

void ErrorCorrectionViewController::submit()
{
    // A second tap while a report is in flight does nothing.
    if (isSubmit)
        return;
    hideKeyboard();
    // White space is a report too; only no text at all is refused.
    if (!_content || _content->text().isEmpty()) {
        DialogUtils::createDialogWithDelegate(this, AppResources::localizedString(QStringLiteral("ContentEmpty")));
        // Cleared so that dismissing this alert keeps the screen open.
        submitShouldPopBack = false;
        return;
    }
    submitShouldPopBack = true;
    isSubmit = true;
    setUpLoadingViewWithText();
    // Kept as a member so the request object outlives this call; each new submit replaces it.
    _submitRequest = std::make_unique<NetworkUtils>();
    _submitRequest->postWithUrl(QUrl(ServiceRequests::errorReportUrl(ServerAddress::reportBase())),
                                NetworkUtils::action(this, &ErrorCorrectionViewController::finishSubmit),
                                NetworkUtils::action(this, &ErrorCorrectionViewController::netWorkRequestFail), this,
                                ServiceRequests::errorReportForm(Device::current().appVersion(), _content->text()),
                                nullptr);
}

void ErrorCorrectionViewController::finishSubmit(const NetworkRequest& request)
{
    stopLoadingView();
    // The body is not read, but a refusal by status is no success.
    if (request.statusCode >= 400)
        failSubmit();
    else
        DialogUtils::createDialogWithDelegate(this, AppResources::localizedString(QStringLiteral("SubmitSuccess")));
    isSubmit = false;
}

void ErrorCorrectionViewController::failSubmit()
{
    DialogUtils::createDialogWithDelegate(this, AppResources::localizedString(QStringLiteral("SubmitFail")));
}

void ErrorCorrectionViewController::netWorkRequestFail(const NetworkRequest& request)
{
    failSubmit();
    // The base handler runs after this screen's own failure alert has been created.
    BaseViewController::netWorkRequestFail(request);
    isSubmit = false;
}

void ErrorCorrectionViewController::alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex)
{
    BaseViewController::alertViewClickedButtonAtIndex(alertView, buttonIndex);
    // Only button 0 pops, and only when submitShouldPopBack is set.
    if (buttonIndex == 0 && submitShouldPopBack) {
        if (NavigationController* nav = navigationController())
            nav->popViewControllerAnimated(true);
    }
}
