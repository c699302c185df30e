#pragma once

#include <QVariantMap>

#include "Classes/App/MicroblogShareScreen.h"
#include "Classes/Services/ErrorCorrectionViewController.h"

class Button;
class MicroblogClient;

// Edits the share text and posts it with the app's picture as a microblog status through the
// application delegate's microblog client, which hears the answer. The app makes no client:
// the screen then shows the log-in button, which does nothing, and posts nothing; with a
// logged-in client it offers the share button instead.
class SinaWeiboShareViewController : public ErrorCorrectionViewController, public MicroblogShareScreen {
    Q_OBJECT
public:
    static constexpr int kMaxStatusLength = 140;  // UTF-16 units

    SinaWeiboShareViewController() = default;

    QString postStatusText;
    QString postImageStatusText;  // unused
    bool sharingWeibo = false;

    // The client the screen posts through: the application delegate's unless one is set here.
    void setSinaweibo(MicroblogClient* client) { _sinaweibo = client; }
    MicroblogClient* sinaweibo() const;

    void setButtons() override;
    void setSharingWeibo(bool sharing) override { sharingWeibo = sharing; }
    void loginAction();
    void shareAction();
    // The status editor's tools: topic, mention and photo. They do nothing.
    void topicAction() {}
    void alteAction() {}
    void photoAction() {}
    // A 20 x 20 button left of and below the point, with the named background image and the
    // action on touch-up-inside, on the screen's view. Nothing on the screen adds one.
    Button* addButonWithX(double x, double y, const QString& imgStr, void (SinaWeiboShareViewController::*action)());
    // Closes the screen: the stack it was presented in goes, or, pushed, it is popped.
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
