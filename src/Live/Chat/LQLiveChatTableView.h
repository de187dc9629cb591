#pragma once

#include "Keyboard.h"
#include "LQLiveChatDataSourceHelper.h"
#include "LQTableView.h"
#include "RunLoop.h"
#include "TableViewDataSource.h"
#include "TableViewDelegate.h"

class LQLiveChatTableViewCell;

// The live room's chat list: lines rise from the bottom edge, the newest at
// the bottom; the list follows new lines unless the reader dragged it within
// the last 2 s. It owns its data source and is its delegate.
class LQLiveChatTableView : public LQTableView,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate,
                            public LQLiveChatDataSourceHelperDelegate
{
public:
    static inline const QString kReuseIdentifier = QStringLiteral("liveChatCellReuseIdentifier");

    explicit LQLiveChatTableView(
        const QRectF &frame = {}, Style style = Style::Plain, LQLiveChatNeighbours neighbours = {});
    ~LQLiveChatTableView() override;

    void scrollToBottomAnimate(bool animate, bool alwaysAtTop);
    void addPusherTipWithMessage(const QString &message, const QString &title);
    void addMySentMessage(const QString &text, bool isBullet);
    // Leaving a room: only a new chat-rules notice stays.
    void clearTableView();
    // Entering a room: listens to the room socket again.
    void recoveryDataSource();
    std::function<void(const QString &uid)> onClickNickname;

    LQLiveChatDataSourceHelper &dataSourceHelper() const { return *m_dataSourceHelper; }
    bool shouldScroll() const { return m_shouldScroll; }
    // The lowest row on screen and the line it shows.
    LQLiveChatTableViewCell *lowestVisibleCell() const;
    RoomChatModelPtr lowestVisibleModel() const;

    // ui::TableViewDataSource, ui::TableViewDelegate
    int numberOfRowsInSection(ui::TableView &, int section) override;
    ui::TableViewCell::Ptr cellForRowAtIndexPath(
        ui::TableView &, const ui::IndexPath &path) override;
    QString identityForRowAtIndexPath(ui::TableView &, const ui::IndexPath &path) override;
    qreal heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &path) override;
    void scrollViewWillBeginDragging(ui::ScrollView &) override;
    void scrollViewDidEndDragging(ui::ScrollView &, bool willDecelerate) override;

    // LQLiveChatDataSourceHelperDelegate
    using LQLiveChatDataSourceHelperDelegate::dataSourceHelper;
    void dataSourceHelper(
        LQLiveChatDataSourceHelper &, const RoomChatModelPtr &insertModel) override;
    void dataSourceHelper(
        LQLiveChatDataSourceHelper &, const std::vector<RoomChatModelPtr> &insertModels) override;
    void dataSourceHelper(LQLiveChatDataSourceHelper &, int insertModelsFromIndex) override;

private:
    void anchorToBottom();

    std::shared_ptr<LQLiveChatDataSourceHelper> m_dataSourceHelper;
    platform::TimerHandle m_timer;
    platform::TimerHandle m_batchScrollTimer;
    bool m_shouldScroll = true;
    ui::Subscription m_keyboard;
};
