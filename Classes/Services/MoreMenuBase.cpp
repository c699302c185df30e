/*
 * Runs the More menus' version check and update dialogs. gotoTLUpdate sends the request, and one
 * of the two callbacks handles how it ended. A dialog tagged kNewVersionAlertTag then leads,
 * through alertViewClickedButtonAtIndex, to the store page taken from the settings. appUpdate
 * shows an offer from a dictionary in a dialog of the same tag and keeps it in _update.
 */
#include "Classes/Services/MoreMenuBase.h"

#include "Classes/App/ServerAddress.h"
#include "Classes/Services/VersionCheck.h"
#include "Classes/Widget/DialogUtils.h"
#include "Platform/Core/AppResources.h"
#include "Platform/Core/Config.h"
#include "Platform/Core/Device.h"
#include "Platform/Core/UrlOpener.h"

void MoreMenuBase::gotoTLUpdate()
{
    _updateRequest.reset();  // a pending check is cancelled
    _updateRequest = std::make_unique<NetworkUtils>();
    // The address carries the configuration server base, the app's version and the signing salt
    // from the settings.
    const QUrl url = VersionCheck::url(ServerAddress::configServerBase(), Device::current().appVersion(),
                                       Config::shared().value(Config::kSignSalt));
    _updateRequest->requestWithUrl(url, NetworkUtils::action(this, &MoreMenuBase::didFinishUpdateCheck),
                                   NetworkUtils::action(this, &MoreMenuBase::didFailUpdateCheck), this);
}

void MoreMenuBase::didFinishUpdateCheck(const NetworkRequest& request)
{
    const VersionCheck::Answer answer = VersionCheck::answerOf(checkedReply(request));
    switch (answer.outcome) {
    // A Failed answer ends silently: the rider sees no dialog.
    case VersionCheck::Outcome::Failed: return;
    case VersionCheck::Outcome::Latest:
        DialogUtils::createDialogWithDelegate(this, QStringLiteral("您使用的是最新版,暂无更新"));
        return;
    case VersionCheck::Outcome::NewVersion:
        // The tag lets alertViewClickedButtonAtIndex recognise this dialog and open the store page
        // on button 0.
        DialogUtils::createDialogWithDelegate(this, QStringLiteral("有新版本"), answer.msg, QStringLiteral("更新"),
                                              QStringLiteral("取消"), kNewVersionAlertTag);
        return;
    }
}

void MoreMenuBase::didFailUpdateCheck(const NetworkRequest& request)
{
    netWorkRequestFail(request);
}

void MoreMenuBase::appUpdate(const QJsonObject& dictionary)
{
    // A version that is no text or number is no version at all.
    const QJsonValue version = dictionary.value(QStringLiteral("version"));
    if (!version.isString() && !version.isDouble()) {
        DialogUtils::createDialogWithDelegate(this, AppResources::localizedString(QStringLiteral("NotNeedToUpdate")));
        return;
    }
    // Only reached with a text or number version. For version "2.1" and log "fixes", the message
    // is the NewVersion text followed by "2.1:fixes".
    _update = Update::initWithDictionary(dictionary);
    const QString message = QStringLiteral("%1%2:%3").arg(AppResources::localizedString(QStringLiteral("NewVersion")),
                                                          _update.version, _update.update_log);
    DialogUtils::createDialogWithDelegate(this, QStringLiteral(""), message,
                                          AppResources::localizedString(QStringLiteral("Skip")),
                                          AppResources::localizedString(QStringLiteral("Update")), kNewVersionAlertTag);
}

void MoreMenuBase::alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex)
{
    // The base class handles every click first; the store page is opened only after it.
    BaseShareViewController::alertViewClickedButtonAtIndex(alertView, buttonIndex);
    // "更新": the app's store page from the settings, never an address from the reply.
    if (alertView && alertView->tag() == kNewVersionAlertTag && buttonIndex == 0)
        UrlOpener::shared().openURL(Config::shared().value(Config::kStorePage));
}
