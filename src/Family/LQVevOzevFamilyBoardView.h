#pragma once

#include "LQBoardModel.h"
#include "LQVevOzevBoardFamilyCell.h"

#include "Guard.h"
#include "TableView.h"
#include "TableViewDataSource.h"
#include "TableViewDelegate.h"
#include "View.h"

#include <QHash>
#include <QList>
#include <QVariantMap>

#include <functional>
#include <memory>

class LQEmptyView;
class LQVevOzevFamilyHeadView;

// The family page of the boards page: this week's or last week's family
// board, the top family in the stretching head, the others as rows. This
// week shows its stored copy before the reply; last week only the reply. A
// reply for a week no longer chosen is not shown (this week's is stored).
class LQVevOzevFamilyBoardView : public ui::View,
                                 private ui::TableViewDataSource,
                                 private ui::TableViewDelegate
{
public:
    // The stored copy of this week's board in the user's board table.
    static inline const QString kThisWeekBoardName = QStringLiteral("BoardTypeFamilyThisWeak");

    explicit LQVevOzevFamilyBoardView(const QRectF &frame);
    ~LQVevOzevFamilyBoardView() override;

    // "year-ww" of the week a type shows at a moment: this week (0) is the
    // week of one day before, last week (1) that of eight days before.
    static QString weekTextForType(int type, qint64 epochMs);

    // The list to the top and the chosen week again.
    void reloadData();
    void requestData();
    void loadLocalData();
    void analysisDataWithDataDict(const std::optional<QVariantMap> &dict);

    ui::TableView &tableView() const { return *m_tableView; }
    LQVevOzevFamilyHeadView &headView() const { return *m_headView; }
    const QList<std::shared_ptr<LQBoardModel>> &dataSource() const { return m_dataSource; }
    LQEmptyView *emptyView() const { return m_emptyView.get(); }

    std::function<void(const QString &fid, const QString &fname)> familyClickHandler;

    void layoutSubviews() override;

private:
    int numberOfSectionsInTableView(ui::TableView &) override { return 2; }
    int numberOfRowsInSection(ui::TableView &, int section) override;
    ui::TableViewCell::Ptr cellForRowAtIndexPath(
        ui::TableView &, const ui::IndexPath &path) override;
    qreal heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &) override;
    qreal heightForHeaderInSection(ui::TableView &, int) override;
    ui::View::Ptr viewForHeaderInSection(ui::TableView &, int section) override;
    void didSelectRowAtIndexPath(ui::TableView &, const ui::IndexPath &path) override;
    void scrollViewDidScroll(ui::ScrollView &scrollView) override;

    void setupTable();
    void setupHead();
    void weekChosen();
    void dealWithErrorMsg(const QString &msg, int code);
    void showEmptyView(bool shown);
    void clearRows();
    // The row's texts, kept from when the row first comes on screen.
    std::shared_ptr<LQVevOzevBoardFamilyCell::Texts> textsFor(const LQBoardModel &family);

    QList<std::shared_ptr<LQBoardModel>> m_dataSource;
    QHash<const LQBoardModel *, std::shared_ptr<LQVevOzevBoardFamilyCell::Texts>> m_rowTexts;
    std::shared_ptr<ui::TableView> m_tableView;
    std::shared_ptr<LQVevOzevFamilyHeadView> m_headView;
    std::shared_ptr<LQEmptyView> m_emptyView;
    platform::Guard m_guard;
};
