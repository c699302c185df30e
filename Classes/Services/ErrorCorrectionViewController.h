#pragma once

#include <memory>

#include "Classes/App/BaseViewController.h"

class ImageView;
class TextView;

// The error report: a text area and the submit button, sending the text unsigned to the
// report server. Once a report went out, the alert that answers it closes the screen.
class ErrorCorrectionViewController : public BaseViewController {
    Q_OBJECT
public:
    ErrorCorrectionViewController() = default;

    TextView* content() const { return _content; }
    ImageView* contentImgV() const { return _contentImgV; }
    bool isSubmitting() const { return isSubmit; }

    virtual void submit();
    void hideKeyboard();
    // Tells the rider the report did not go through.
    void failSubmit();
    void alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex) override;

protected:
    void viewDidLoad() override;
    void initSubmit();

    TextView* _content = nullptr;
    ImageView* _contentImgV = nullptr;
    bool isSubmit = false;
    bool submitShouldPopBack = false;

private:
    void finishSubmit(const NetworkRequest& request);
    void netWorkRequestFail(const NetworkRequest& request) override;

    std::unique_ptr<NetworkUtils> _submitRequest;
};
