#pragma once

#include <QList>
#include <QMetaObject>
#include <memory>

#include "Classes/App/BaseViewController.h"
#include "Classes/App/CallBackDelegate.h"
#include "Classes/Data/Model/Feedback.h"
#include "Platform/UI/BubbleTableView.h"

class Button;
class ImageView;
class TextField;
struct KeyboardInfo;

// One feedback thread as a chat: the rider's first message and the stored replies as bubbles,
// an input bar to append a reply, and the refresh button fetching older replies. The bar rides
// above the keyboard; scrolling the bubbles puts the keyboard away.
class FeedbackDetailViewController : public BaseViewController,
                                     public CallBackDelegate,
                                     private BubbleTableViewDataSource,
                                     private BubbleTableViewDelegate {
    Q_OBJECT
public:
    static constexpr int kInputBarTag = 100;
    static constexpr int kTextFieldTag = 101;
    static constexpr int kSendButtonTag = 102;

    static FeedbackDetailViewController* initWithFeedback(const Feedback& feedback);
    ~FeedbackDetailViewController() override;

    const Feedback& feedback() const { return _feedback; }
    BubbleTableView* bubbleTable() const { return _bubbleTable; }
    ImageView* inputBar() const { return _inputBar; }
    TextField* textField() const { return _textField; }
    Button* sendButton() const { return _sendButton; }
    QRectF inputFrame() const { return _inputFrame; }
    QRectF bubbleTableFrame() const { return _bubbleTableFrame; }

    void addFeedbackAction();
    void refreshUnloadList();
    // A reply that did not go out: the loading box and the activity indicator go, the typed
    // text stays.
    void failSubmit();
    void callBackWithKeyWord(const QString& keyWord) override;

protected:
    void viewDidLoad() override;

private:
    void setUpData();
    void setUpViews();
    void textChanged();
    void keyboardWillShow(const KeyboardInfo& info);
    void keyboardWillHide(const KeyboardInfo& info);
    void ResizeForKeyBoard();
    void returnUIViewFrame();
    void setSendEnabled(bool enabled);
    void finishSubmit(const NetworkRequest& request);
    void netWorkRequestFail(const NetworkRequest& request) override;
    void didFinishGetSingleUnloadlist(const NetworkRequest& request);
    void didFailGetSingleUnloadlist(const NetworkRequest& request);

    int rowsForBubbleTable(BubbleTableView*) override { return int(_bubbleData.size()); }
    NSBubbleData bubbleTableViewDataForRow(BubbleTableView*, int row) override { return _bubbleData.at(row); }
    void bubbleTableViewDidScroll(BubbleTableView*) override { callBackWithKeyWord(QString()); }

    Feedback _feedback;
    QList<NSBubbleData> _bubbleData;
    BubbleTableView* _bubbleTable = nullptr;
    ImageView* _inputBar = nullptr;
    TextField* _textField = nullptr;
    Button* _sendButton = nullptr;
    QRectF _inputFrame;
    QRectF _bubbleTableFrame;
    double keyboardH = 0;
    UnloadFeedback _unloadFeedback;
    bool isSubmit = false;
    bool isRresh = false;
    std::unique_ptr<NetworkUtils> _submitRequest;
    std::unique_ptr<NetworkUtils> _olderRequest;
    QMetaObject::Connection _showObserver;
    QMetaObject::Connection _hideObserver;
};
