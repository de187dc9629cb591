#pragma once

#include "CollectionView.h"
#include "Guard.h"
#include "LQCommonCacheOperate.h"
#include "LQExpressionDataModel.h"
#include "PageControl.h"
#include "View.h"

#include <functional>
#include <memory>
#include <vector>

class LQChatEmotionView;

class LQChatEmotionViewDelegate
{
public:
    virtual ~LQChatEmotionViewDelegate() = default;
    virtual void emotionView(LQChatEmotionView &, const std::shared_ptr<LQExpressionDataModel> &) {
    }
};

// The emotion panel in the keyboard's place: the emotion catalogue in pages
// of 7 columns by 3 rows (filled row by row), paging sideways with a page
// control above. A tap on an emotion goes to the delegate, then to the
// callback; blank entries (filling the last page) draw nothing and report
// nothing. The list is loaded once, retried at once up to 3 times.
class LQChatEmotionView : public ui::View,
                          private ui::CollectionViewDataSource,
                          private ui::CollectionViewDelegate
{
public:
    static constexpr int kColumns = 7;
    static constexpr int kRows = 3;
    static constexpr int kPageSize = kColumns * kRows;
    static constexpr int kMaxRetries = 3;
    using Loader = std::function<void(LQCommonCacheOperate::Lists, LQCommonCacheOperate::Failure)>;
    using SelectHandler = std::function<void(const std::shared_ptr<LQExpressionDataModel> &)>;

    // The catalogue from memory, the saved list or the server; replaceable in tests.
    static Loader &emotionLoader();

    explicit LQChatEmotionView(const QRectF &frame);
    ~LQChatEmotionView() override;

    void setDelegate(LQChatEmotionViewDelegate *delegate) { m_delegate = delegate; }
    void setEmotionSelectHandler(SelectHandler handler)
    {
        m_emotionSelectHandler = std::move(handler);
    }

    ui::CollectionView &emotionCollectionView() const { return *m_emotionCollectionView; }
    ui::PageControl &pageControll() const { return *m_pageControll; }
    // Entries by place in the catalogue, blanks (null) at the end.
    const std::vector<std::shared_ptr<LQExpressionDataModel>> &dataSource() const
    {
        return m_dataSource;
    }
    int retryTimes() const { return m_retryTimes; }
    // Where entry index is drawn, in this view (after a layout pass).
    QRectF rectForEntry(int index);
    // Which entry a grid item shows: pages fill row by row.
    static int entryIndexForItem(const ui::IndexPath &path);

    void requestEmotion();
    void onChangePageControll();

private:
    void initUI();
    void showList(const LQModelArray &list);
    int numberOfSectionsInCollectionView(ui::CollectionView &) override;
    int numberOfItemsInSection(ui::CollectionView &, int section) override;
    ui::CollectionViewCell::Ptr cellForItemAtIndexPath(
        ui::CollectionView &, const ui::IndexPath &) override;
    bool shouldHighlightItemAtIndexPath(ui::CollectionView &, const ui::IndexPath &) override;
    void didSelectItemAtIndexPath(ui::CollectionView &, const ui::IndexPath &) override;
    void scrollViewDidScroll(ui::ScrollView &) override;

    std::shared_ptr<ui::CollectionView> m_emotionCollectionView;
    std::shared_ptr<ui::PageControl> m_pageControll;
    std::vector<std::shared_ptr<LQExpressionDataModel>> m_dataSource;
    int m_retryTimes = 0;
    LQChatEmotionViewDelegate *m_delegate = nullptr;
    SelectHandler m_emotionSelectHandler;
    platform::Guard m_guard;
};
