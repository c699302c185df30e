#pragma once

#include <QJsonObject>
#include <memory>

#include "Classes/App/BaseShareViewController.h"
#include "Classes/Data/Model/Update.h"
#include "Classes/Data/NetworkUtils.h"

// What the two More menus share: the share sheet, the version check, its answer and the
// store-page dialog.
class MoreMenuBase : public BaseShareViewController {
    Q_OBJECT
public:
    static constexpr int kNewVersionAlertTag = 1000;

    // Asks the configuration server whether a newer version exists.
    void gotoTLUpdate();
    void didFinishUpdateCheck(const NetworkRequest& request);
    void didFailUpdateCheck(const NetworkRequest& request);
    // An update offer handed over as a dictionary (nothing sends one).
    void appUpdate(const QJsonObject& dictionary);

    void alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex) override;

    // The last offer handed to appUpdate.
    const Update& update() const { return _update; }

protected:
    std::unique_ptr<NetworkUtils> _updateRequest;
    Update _update;
};
