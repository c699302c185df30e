#pragma once

#include "Classes/App/BaseTitleClickableViewController.h"
#include "Classes/Data/Model/TLNotice.h"

class Label;
class ScrollView;

// One notice: its title, time and text, the text scrolling when it is long. The text is also
// what the screen would share.
class NoticeDetailViewController : public BaseTitleClickableViewController {
    Q_OBJECT
public:
    static NoticeDetailViewController* initWithData(const TLNotice& notice);

    const TLNotice& notice() const { return _notice; }
    QString shareMessage() const { return _shareMessage; }
    Label* noticeTitle() const { return _noticeTitle; }
    Label* noticeRecordTime() const { return _noticeRecordTime; }
    Label* noticeContent() const { return _noticeContent; }
    ScrollView* scrollView() const { return _scrollView; }

protected:
    void viewDidLoad() override;

private:
    TLNotice _notice;
    QString _shareMessage;
    ScrollView* _scrollView = nullptr;
    Label* _noticeTitle = nullptr;
    Label* _noticeRecordTime = nullptr;
    Label* _noticeContent = nullptr;
};
