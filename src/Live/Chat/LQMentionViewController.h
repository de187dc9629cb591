#pragma once

#include "LQBaseViewController.h"
#include "LQMentionDataSourceHelper.h"
#include "TableViewDataSource.h"
#include "TableViewDelegate.h"

#include <functional>
#include <memory>

namespace ui
{
class TableView;
}

// "选择@的人": the room's online users, from which the user picks one to
// mention. A pick closes the screen, then hands the nickname and uid to
// willDismiss; the back arrow closes it without a pick. Presented as the root
// of a navigation controller that the presenter presents.
class LQMentionViewController : public LQBaseViewController,
                                private ui::TableViewDataSource,
                                private ui::TableViewDelegate,
                                private LQMentionDataSourceHelperDelegate
{
public:
    static inline const QString kTitle = QStringLiteral("选择@的人");
    static inline const QString kCellReuseIdentifier = QStringLiteral("cellReuseIdentifier");

    LQMentionViewController() = default;
    ~LQMentionViewController() override;

    std::function<void(const QString &nickname, const QString &uid)> willDismiss;

    ui::TableView &userTableView();
    LQMentionDataSourceHelper *dataSourceHelper() const { return m_dataSourceHelper.get(); }

    void pickUserAtIndex(int index);

protected:
    void viewDidLoad() override;

private:
    int numberOfRowsInSection(ui::TableView &, int) override;
    ui::TableViewCell::Ptr cellForRowAtIndexPath(
        ui::TableView &, const ui::IndexPath &path) override;
    qreal heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &) override;
    void didSelectRowAtIndexPath(ui::TableView &, const ui::IndexPath &path) override;
    void dataSourceHelperFinishRequestData(LQMentionDataSourceHelper &) override;

    std::shared_ptr<ui::TableView> m_userTableView;
    std::unique_ptr<LQMentionDataSourceHelper> m_dataSourceHelper;
};
