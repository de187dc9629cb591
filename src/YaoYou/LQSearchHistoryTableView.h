#pragma once

#include "TableView.h"

#include <QStringList>

#include <functional>

// The last five keywords submitted to the local search, newest first, stored
// per user under "<uid>SearchHistory". A tap runs searchContentBlock.
class LQSearchHistoryTableView : public ui::TableView,
                                 private ui::TableViewDataSource,
                                 private ui::TableViewDelegate
{
public:
    static constexpr int kMaxKeywords = 5;
    static constexpr qreal kHeaderHeight = 30;

    explicit LQSearchHistoryTableView(const QRectF &frame);
    ~LQSearchHistoryTableView() override;

    static QString historyKey(const QString &uid);
    // The grey strip over a list of the search with its title.
    static ui::View::Ptr sectionHeader(const QString &title, qreal width);

    std::function<void(const QString &keyword)> searchContentBlock;

    void loadSearchHistoryData();
    // Moves the keyword to the top (the oldest goes past five) and stores it.
    void submit(const QString &keyword);
    const QStringList &searchHistoryArray() const { return m_searchHistoryArray; }

    using ui::TableView::cellForRowAtIndexPath;

private:
    int numberOfRowsInSection(ui::TableView &, int) override
    {
        return int(m_searchHistoryArray.size());
    }
    ui::TableViewCell::Ptr cellForRowAtIndexPath(
        ui::TableView &, const ui::IndexPath &path) override;
    qreal heightForHeaderInSection(ui::TableView &, int) override { return kHeaderHeight; }
    ui::View::Ptr viewForHeaderInSection(ui::TableView &, int) override;
    void didSelectRowAtIndexPath(ui::TableView &, const ui::IndexPath &path) override;

    QString m_uid;
    QStringList m_searchHistoryArray;
};
