#pragma once

#include "Classes/Bus/BaseToolViewController.h"
#include "Classes/Data/Model/TLNotice.h"

class Label;
class ScrollView;

// One notice: its title, time and text, the text scrolling when it is long. The tool popover
// shares or copies the text; a notice has no favourite entry.
class NoticeDetailViewController : public BaseToolViewController {
    Q_OBJECT
public:
    static NoticeDetailViewController* initWithData(const TLNotice& notice);

    const TLNotice& notice() const { return _notice; }
    Label* noticeTitle() const { return _noticeTitle; }
    Label* noticeRecordTime() const { return _noticeRecordTime; }
    Label* noticeContent() const { return _noticeContent; }
    ScrollView* scrollView() const { return _scrollView; }

protected:
    void viewDidLoad() override;
    void selfNavigationBackItem() override;

private:
    TLNotice _notice;
    ScrollView* _scrollView = nullptr;
    Label* _noticeTitle = nullptr;
    Label* _noticeRecordTime = nullptr;
    Label* _noticeContent = nullptr;
};
