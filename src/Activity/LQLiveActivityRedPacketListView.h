#pragma once

#include "Guard.h"
#include "LQDetailModel.h"
#include "TableViewDataSource.h"
#include "TableViewDelegate.h"
#include "View.h"

#include <QList>

#include <functional>
#include <memory>

namespace ui
{
class ActivityIndicator;
class ImageView;
class Label;
class TableView;
} // namespace ui
class LQButton;
class LQEmptyView;

// The card of who grabbed a red bag and how many diamonds each got: a heading
// from the service, the rows in the service's order (a 30 pt gap above the
// first), a close button. It asks for its rows once, when it is made.
class LQLiveActivityRedPacketListView : public ui::View,
                                        private ui::TableViewDataSource,
                                        private ui::TableViewDelegate
{
public:
    static constexpr qreal kTopGap = 30;

    LQLiveActivityRedPacketListView(const QRectF &frame, const QString &bid, const QString &roomId);
    ~LQLiveActivityRedPacketListView() override;

    void requestData();
    // Runs the close handler, then takes the card away.
    void dismissSelfWithAnimation(bool animate);
    void onClickCloseBtn();

    // Called at every close.
    std::function<void()> closeClickHandler;

    QString bid() const { return m_bid; }
    QString roomId() const { return m_roomId; }
    const QList<std::shared_ptr<LQDetailModel>> &dataSource() const { return m_dataSource; }
    ui::Label &titleLabel() const { return *m_titleLabel; }
    ui::TableView &listTableView() const { return *m_listTableView; }
    ui::View &listContainer() const { return *m_listContainer; }
    LQButton &closeBtn() const { return *m_closeBtn; }
    LQEmptyView *emptyView() const { return m_emptyView.get(); }
    bool isLoading() const { return m_indicator != nullptr; }

private:
    int numberOfSectionsInTableView(ui::TableView &) override;
    int numberOfRowsInSection(ui::TableView &, int section) override;
    ui::TableViewCell::Ptr cellForRowAtIndexPath(ui::TableView &, const ui::IndexPath &) override;
    qreal heightForHeaderInSection(ui::TableView &, int section) override;
    ui::View::Ptr viewForHeaderInSection(ui::TableView &, int) override;
    void loaded(const QVariantMap &reply);
    void stopIndicator();

    QString m_bid;
    QString m_roomId;
    QList<std::shared_ptr<LQDetailModel>> m_dataSource;
    std::shared_ptr<ui::ImageView> m_bgImageView;
    std::shared_ptr<ui::Label> m_titleLabel;
    std::shared_ptr<ui::View> m_listContainer;
    std::shared_ptr<ui::TableView> m_listTableView;
    std::shared_ptr<LQButton> m_closeBtn;
    std::shared_ptr<ui::ActivityIndicator> m_indicator;
    std::shared_ptr<LQEmptyView> m_emptyView;
    platform::Guard m_guard;
};
