#pragma once

#include <QVariantMap>

#include "Classes/Services/ErrorCorrectionViewController.h"

class MicroblogClient;

// Edits the share text and posts it with the app's picture as a microblog status. The app has
// no microblog client, so the screen shows the log-in button, which does nothing, and posts
// nothing; with a logged-in client it offers the share button instead.
class SinaWeiboShareViewController : public ErrorCorrectionViewController {
    Q_OBJECT
public:
    static constexpr int kMaxStatusLength = 140;  // UTF-16 units

    SinaWeiboShareViewController() = default;

    QString postStatusText;
    bool sharingWeibo = false;

    // The client the screen posts through; none in this app.
    void setSinaweibo(MicroblogClient* client) { _sinaweibo = client; }
    MicroblogClient* sinaweibo() const { return _sinaweibo; }

    void setButtons();
    void loginAction();
    void shareAction();
    void vctrlBack() override;
    void submit() override {}
    void alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex) override;

protected:
    void viewDidLoad() override;

private:
    void setUpView();

    MicroblogClient* _sinaweibo = nullptr;
    QVariantMap userInfo;
    QVariantList statuses;
};
