#pragma once

#include "CollectionViewDataSource.h"
#include "CollectionViewDelegate.h"
#include "Guard.h"
#include "LQRecommendedModel.h"
#include "View.h"

#include <QHash>
#include <QStringList>
#include <QVariantList>

#include <functional>

namespace ui
{
class CollectionView;
class ImageView;
} // namespace ui
class LQButton;

// Recommended anchors as a grid of three columns under a title picture, every
// anchor with a uid chosen at first; taps unchoose and choose again, "关注"
// follows all chosen anchors in one request. It takes the list from its
// creator or asks "room/recommend.html" itself.
class LQRecommendedHosterView : public ui::View,
                                private ui::CollectionViewDataSource,
                                private ui::CollectionViewDelegate
{
public:
    static constexpr qreal kTitleHeight = 50;
    static constexpr QSizeF kFollowSize { 120, 40 };
    static constexpr qreal kFollowBottom = 35;
    static constexpr qreal kLineSpacing = 10;
    static constexpr qreal kItemSpacing = 15;
    static constexpr qreal kSideMargin = 50;
    static constexpr qreal kGridBottomGap = 5;
    static inline const QString kFollowTitle = QStringLiteral("关注");

    using UidsHandler = std::function<void(const QStringList &uids)>;
    using FailureHandler = std::function<void(const QString &msg, int code)>;

    // Loads the list itself.
    explicit LQRecommendedHosterView(const QRectF &frame, bool isFullScreen = false);
    // Shows the given list (anchor dictionaries); no request.
    LQRecommendedHosterView(const QRectF &frame, const QVariant &dataArr, bool isFullScreen);
    ~LQRecommendedHosterView() override;

    void requestData();
    // Not an array, empty, or elements that are not dictionaries: logged and skipped.
    void analysisDataArr(const QVariant &dataArr);
    void onClickFollowBtn();

    bool isFullScreen() const { return m_isFullScreen; }
    const LQRecommendedList &dataSource() const { return m_dataSource; }
    // The chosen uids (their order is not defined).
    QStringList chosenUids() const { return m_choseDict.keys(); }
    ui::CollectionView &collectionView() const { return *m_collectionView; }
    LQButton &followBtn() const { return *m_followBtn; }
    ui::ImageView &titleImage() const { return *m_titleImage; }
    // Selects an item as a tap does.
    void selectItem(int row);

    UidsHandler followBtnClickHandler;
    UidsHandler successHandler;
    FailureHandler failureHandler;

    void layoutSubviews() override;

private:
    void initUI();
    void initTitleView();
    void initFollowBtn();
    void initCollectionView();
    void append(const QVariantMap &anchor);

    int numberOfItemsInSection(ui::CollectionView &, int) override
    {
        return int(m_dataSource.size());
    }
    ui::CollectionViewCell::Ptr cellForItemAtIndexPath(
        ui::CollectionView &view, const ui::IndexPath &path) override;
    void didSelectItemAtIndexPath(ui::CollectionView &view, const ui::IndexPath &path) override;

    bool m_isFullScreen = false;
    std::shared_ptr<ui::View> m_titleView;
    std::shared_ptr<ui::ImageView> m_titleImage;
    std::shared_ptr<ui::CollectionView> m_collectionView;
    std::shared_ptr<LQButton> m_followBtn;
    LQRecommendedList m_dataSource;
    QHash<QString, LQRecommendedPtr> m_choseDict;
    // Drops a reply that comes back after the view went.
    platform::Guard m_guard;
};
