#pragma once

#include <memory>

#include "Classes/App/BaseTitleClickableViewController.h"
#include "Classes/Data/Model/Feedback.h"
#include "Platform/UI/ScrollViewDelegate.h"

class ImageView;
class ScrollView;
class TextView;

// The feedback form: a sheet of paper to write on and the finish button. Sending opens a new
// thread on the server (the sheet slides into its box meanwhile) and stores it for the thread
// list. `correctError` describes the screen a report is about; it travels after the text.
class FeedBackAddViewController : public BaseTitleClickableViewController, private ScrollViewDelegate {
    Q_OBJECT
public:
    static constexpr int kPaperTag = 1;
    static constexpr int kTextViewTag = 2;
    static constexpr double kPaperHeight = 181.5;
    static constexpr double kTextViewHeight = 160;
    static constexpr double kTextViewHeightBack = 161.5;

    FeedBackAddViewController() = default;

    QString correctError;
    bool popAction = false;

    ScrollView* scrollView() const { return _scrollView; }
    ImageView* paper() const { return _paper; }
    TextView* textView() const { return _textView; }
    bool isSubmitting() const { return isSubmit; }

    void submitAction();
    void alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex) override;

protected:
    void viewDidLoad() override;

private:
    void setUpViews();
    void submit();
    void submitAnimation();
    void reSubmitAnimation();
    void finishSubmit(const NetworkRequest& request);
    void netWorkRequestFail(const NetworkRequest& request) override;
    void scrollViewDidScroll(ScrollView*) override;

    ScrollView* _scrollView = nullptr;
    ImageView* _paper = nullptr;
    TextView* _textView = nullptr;
    Feedback _feedback;
    bool isSubmit = false;
    std::unique_ptr<NetworkUtils> _submitRequest;
};
