#pragma once

#include "LQFamilyModel.h"

#include "Guard.h"
#include "TableView.h"
#include "TableViewDataSource.h"
#include "TableViewDelegate.h"
#include "View.h"

#include <QList>

#include <functional>
#include <memory>

class LQEmptyView;
class LQFamilyDetailHeaderView;

// A family's week: the stretching header (logo, trophies, host) over its
// members in reply order, asked once when made. Status 2 or no members show
// "暂时没有榜单" over a list that does not scroll. A tapped host or member
// goes to memberClickHandler; a member without a uid does nothing.
class LQFamilyDetailView : public ui::View,
                           private ui::TableViewDataSource,
                           private ui::TableViewDelegate
{
public:
    static inline const QString kEmptyText = QStringLiteral("暂时没有榜单");

    LQFamilyDetailView(const QRectF &frame, const QString &fid, bool isLastWeek);
    ~LQFamilyDetailView() override;

    void requestData();

    const QString &fid() const { return m_fid; }
    bool isLastWeek() const { return m_isLastWeek; }
    ui::TableView &tableView() const { return *m_tableView; }
    LQFamilyDetailHeaderView &headerView() const { return *m_headerView; }
    const QList<std::shared_ptr<LQFamilyModel>> &dataSource() const { return m_dataSource; }
    LQEmptyView *emptyView() const { return m_emptyView.get(); }

    std::function<void(const QString &uid)> memberClickHandler;

    void layoutSubviews() override;

private:
    int numberOfRowsInSection(ui::TableView &, int) override { return int(m_dataSource.size()); }
    ui::TableViewCell::Ptr cellForRowAtIndexPath(
        ui::TableView &, const ui::IndexPath &path) override;
    qreal heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &) override;
    qreal heightForHeaderInSection(ui::TableView &, int) override;
    ui::View::Ptr viewForHeaderInSection(ui::TableView &, int section) override;
    void didSelectRowAtIndexPath(ui::TableView &, const ui::IndexPath &path) override;
    void scrollViewDidScroll(ui::ScrollView &scrollView) override;

    void setupTable();
    void answered(int status, const std::shared_ptr<LQFamilyModel> &head,
        const QList<std::shared_ptr<LQFamilyModel>> &members);
    void initEmptyView();
    void removeEmptyView();

    QString m_fid;
    bool m_isLastWeek = false;
    QList<std::shared_ptr<LQFamilyModel>> m_dataSource;
    std::shared_ptr<ui::TableView> m_tableView;
    std::shared_ptr<LQFamilyDetailHeaderView> m_headerView;
    std::shared_ptr<LQEmptyView> m_emptyView;
    platform::Guard m_guard;
};
