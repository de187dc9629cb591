/*
 * Declares a popup that is both data source and delegate of its own table and keeps the loaded
 * rows with the number of the page to ask for next. The owner sets uid and clickBlock before
 * showing it, as the first request goes out from didShow.
 */
#pragma once

#include "Guard.h"
#include "LQZoneGuardModel.h"
#include "LQZonePopupView.h"
#include "TableViewDataSource.h"
#include "TableViewDelegate.h"

#include <QList>

#include <functional>

namespace ui
{
class Label;
class TableView;
} // namespace ui
class LQRefreshAutoFooter;

// The users a user guards, page by page, over the personal space. A tapped
// row hands its uid to clickBlock and the popup stays open.
class LQGuardListView : public LQZonePopupView,
                        private ui::TableViewDataSource,
                        private ui::TableViewDelegate
{
public:
    // The error code that failed treats as an empty list; other codes also open a dialog with the
    // message.
    static constexpr int kGuardsNobody = -7001;
    static constexpr qreal kRowHeight = 50;
    static inline const QString kNobodyText = QStringLiteral("TA还没有守护任何人");
    static inline const QString kFailedText = QStringLiteral("拉取榜单失败！");

    explicit LQGuardListView(const QRectF &frame);
    ~LQGuardListView() override;

    // Read anew for each request, so changing it between pages would mix the rows of two users.
    QString uid;
    // May be left empty; a tap then just clears the highlight.
    std::function<void(const QString &uid)> clickBlock;

    void getDataSource();
    const QList<std::shared_ptr<LQZoneGuardModel>> &dataModelArray() const { return m_rows; }
    quint64 page() const { return m_page; }
    ui::TableView *tableView() const { return m_tableView.get(); }
    ui::Label *promptLabel() const { return m_promptLabel.get(); }
    LQRefreshAutoFooter *footer() const { return m_footer.get(); }

    void layoutSubviews() override;

protected:
    void didShow() override;

private:
    void loaded(const QList<std::shared_ptr<LQZoneGuardModel>> &rows, quint64 page, quint64 total);
    void failed(const QString &msg, int code);

    int numberOfRowsInSection(ui::TableView &, int) override { return int(m_rows.size()); }
    ui::TableViewCell::Ptr cellForRowAtIndexPath(
        ui::TableView &, const ui::IndexPath &path) override;
    qreal heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &) override
    {
        return kRowHeight;
    }
    void didSelectRowAtIndexPath(ui::TableView &, const ui::IndexPath &path) override;

    std::shared_ptr<ui::TableView> m_tableView;
    std::shared_ptr<ui::Label> m_promptLabel;
    std::shared_ptr<LQRefreshAutoFooter> m_footer;
    QList<std::shared_ptr<LQZoneGuardModel>> m_rows;
    // The page to request next, not the last one loaded. It moves on only after a successful reply
    // that was not for the final page.
    quint64 m_page = 1;
    platform::Guard m_guard;
};
