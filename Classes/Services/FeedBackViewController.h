#pragma once

#include <QList>
#include <memory>

#include "Classes/App/BaseTitleClickableViewController.h"
#include "Classes/Data/Model/Feedback.h"
#include "Platform/UI/TableViewDataSource.h"
#include "Platform/UI/TableViewDelegate.h"

class ImageView;
class TableView;

// The rider's feedback threads stored on the phone. Opening the list fetches the rider's
// threads from the server and stores them; the list shows them when it next comes into view.
// The add button opens the feedback form, a row the thread's chat.
class FeedBackViewController : public BaseTitleClickableViewController,
                               private TableViewDataSource,
                               private TableViewDelegate {
    Q_OBJECT
public:
    FeedBackViewController() = default;

    TableView* tableview() const { return _tableview; }
    const QList<Feedback>& allFeedback() const { return _allFeedback; }
    void loadAllFeedback();
    void addFeedBack();

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    void setUpNoFeedbackBG();
    void setUpViews();
    void setUpData();
    void didFinishGetAll(const NetworkRequest& request);

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView*, const IndexPath&) override { return 64; }
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

    TableView* _tableview = nullptr;
    QList<Feedback> _allFeedback;
    std::unique_ptr<NetworkUtils> _listRequest;
};
