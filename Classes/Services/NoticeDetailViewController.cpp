/*
 * Shows one TLNotice: initWithData stores the notice and calls networkFinish at once. viewDidLoad
 * lays out the title, time and content labels in a scroll view, and the content also becomes the
 * share message. The content label is resized to its text, and the scroll height ends at its
 * bottom. selfNavigationBackItem adds the pull-down button after the base class's back item.
 */
#include "Classes/Services/NoticeDetailViewController.h"

#include "Platform/Core/AppResources.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/ScrollView.h"

NoticeDetailViewController* NoticeDetailViewController::initWithData(const TLNotice& notice)
{
    auto* screen = new NoticeDetailViewController();
    screen->_notice = notice;
    screen->networkFinish();  // the notice is all there is to show
    return screen;
}

void NoticeDetailViewController::viewDidLoad()
{
    BaseToolViewController::viewDidLoad();
    _noColl = true;
    setTitleViewWithTitleTextWithoutIcon(AppResources::localizedString(QStringLiteral("NoticeDetail")));
    const double width = view()->bounds().width();
    _scrollView = new ScrollView(QRectF(0, 0, width, view()->bounds().height()));
    view()->addSubview(_scrollView);

    // The title allows two lines in 44 points from y 15. The time sits at 62 and the content at
    // 92.
    _noticeTitle = new Label(QRectF(15, 15, width - 30, 44));
    _noticeTitle->setFont(Font::boldSystemFontOfSize(18));
    _noticeTitle->setNumberOfLines(2);
    _noticeTitle->setText(_notice.title);
    _noticeRecordTime = new Label(QRectF(15, 62, width - 30, 18));
    _noticeRecordTime->setFont(Font::systemFontOfSize(12));
    _noticeRecordTime->setTextColor(Color::white(0.5));
    _noticeRecordTime->setText(_notice.recordTime);
    _noticeContent = new Label(QRectF(15, 92, width - 30, 20));
    _noticeContent->setFont(Font::systemFontOfSize(15));
    _noticeContent->setNumberOfLines(0);
    _noticeContent->setText(_notice.content);
    setShareMessage(_notice.content);
    for (Label* label : {_noticeTitle, _noticeRecordTime, _noticeContent})
        _scrollView->addSubview(label);

    // The text grows downwards only; the page scrolls to its last line.
    const QSizeF fit = _noticeContent->sizeThatFits(QSizeF(width - 30, 100000));
    // The content label takes the fitted height at the label's width, so 300 points of text end at
    // 392, which becomes the scroll height.
    _noticeContent->setFrame(QRectF(15, 92, width - 30, fit.height()));
    _scrollView->setContentSize(QSizeF(width, _noticeContent->frame().y() + _noticeContent->frame().height()));
}

void NoticeDetailViewController::selfNavigationBackItem()
{
    BaseToolViewController::selfNavigationBackItem();
    // Runs after the base back item so the pull-down button is added alongside it.
    addPullDownBarButton();
}
