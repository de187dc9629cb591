/*
 * Declares the screen that acts as data source, delegate and layout delegate of its own grid. Its
 * state is the gift list, a price lookup built from that list, and the chosen counts, both maps
 * being keyed by gid. The views are created in viewDidLoad, so the accessors that return
 * references to them may be used only after that.
 */
#pragma once

#include "CollectionViewDataSource.h"
#include "CollectionViewDelegate.h"
#include "CollectionViewFlowLayout.h"
#include "Guard.h"
#include "LQBaseViewController.h"
#include "LQSellGiftModel.h"

#include <QList>
#include <QMap>

namespace ui
{
class Button;
class CollectionView;
class Label;
} // namespace ui
class LQEmptyView;

// "礼物出售": the gifts the signed-in user holds and may sell, the count of
// each to sell, what the choice is worth in orange diamonds, and the sale of
// the choice in one request. Prices come from the list on show.
class LQGiftsSellViewController : public LQBaseViewController,
                                  private ui::CollectionViewDataSource,
                                  public ui::CollectionViewDelegate,
                                  public ui::CollectionViewDelegateFlowLayout
{
public:
    static constexpr qreal kItemHeight = 75;
    static inline const QString kEmptyChoice = QStringLiteral("没有选择售出的礼物!");

    LQGiftsSellViewController();
    ~LQGiftsSellViewController() override;

    void onSellButtonClickAction();
    // Reads the choice and the price map and writes the label, so it has to run after a change to
    // either.
    void calculateNumberUpateView();

    const QList<std::shared_ptr<LQSellGiftModel>> &dataSourceArray() const
    {
        return m_dataSourceArray;
    }
    const QMap<QString, qint64> &sellGiftsDict() const { return m_sellGiftsDict; }
    ui::CollectionView &collectionView() const { return *m_collectionView; }
    ui::Label &walletLabel() const { return *m_walletLabel; }
    ui::Button &sellButton() const { return *m_sellButton; }
    LQEmptyView &noDataView() const { return *m_noDataView; }

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void setupGrid();
    void setupBottomBar();
    void requestList();
    // Rebuilds the array and the price map in one step; setting just one of them would let rows
    // and prices drift apart.
    void showList(const QList<std::shared_ptr<LQSellGiftModel>> &gifts);
    void choose(const QString &gid, qint64 count);
    void sold(double diamonds, const QList<std::shared_ptr<LQSellGiftModel>> &left);

    int numberOfItemsInSection(ui::CollectionView &, int) override;
    ui::CollectionViewCell::Ptr cellForItemAtIndexPath(
        ui::CollectionView &, const ui::IndexPath &path) override;
    void didSelectItemAtIndexPath(ui::CollectionView &, const ui::IndexPath &) override;
    QSizeF sizeForItemAtIndexPath(
        ui::CollectionView &, ui::CollectionViewFlowLayout &, const ui::IndexPath &) override;

    QList<std::shared_ptr<LQSellGiftModel>> m_dataSourceArray;
    // The gifts of m_dataSourceArray by gid, without its null entries.
    QMap<QString, std::shared_ptr<LQSellGiftModel>> m_dataSourceDictionary;
    // Count to sell by gid. Entries of 0 are taken out, so isEmpty tells whether there is anything
    // to sell.
    QMap<QString, qint64> m_sellGiftsDict;
    std::shared_ptr<ui::CollectionView> m_collectionView;
    std::shared_ptr<LQEmptyView> m_noDataView;
    std::shared_ptr<ui::View> m_bottomBar;
    std::shared_ptr<ui::Label> m_walletLabel;
    std::shared_ptr<ui::Button> m_sellButton;
    // Ended in the destructor; the request handlers test a token of it before they use this
    // object.
    platform::Guard m_guard;
};
