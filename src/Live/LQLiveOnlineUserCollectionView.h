#pragma once

#include "CollectionView.h"
#include "CollectionViewDataSource.h"
#include "CollectionViewDelegate.h"

#include <QList>

#include <functional>

class OnlineUserInfoModel;

// The room header's row of online users, in the users manager's order. A tap
// reports the user's uid and nickname; scrolling near the end asks for more
// users (the screen sends the room's online-users command with the count).
class LQLiveOnlineUserCollectionView : public ui::CollectionView,
                                       private ui::CollectionViewDataSource,
                                       private ui::CollectionViewDelegate
{
public:
    static constexpr int kMoreUsersThreshold = 10;
    static constexpr qreal kEndZonePt = 10;

    explicit LQLiveOnlineUserCollectionView(const QRectF &frame = {});
    ~LQLiveOnlineUserCollectionView() override;

    using ui::CollectionView::cellForItemAtIndexPath;
    using ui::CollectionView::numberOfItemsInSection;

    const QList<std::shared_ptr<OnlineUserInfoModel>> &dataArray() const { return m_dataArray; }
    void setDataArray(QList<std::shared_ptr<OnlineUserInfoModel>> users)
    {
        m_dataArray = std::move(users);
    }
    QString guardUid() const { return m_guardUid; }
    void setGuardUid(const QString &uid);

    std::function<void(const QString &uid, const QString &nickname)> userClick;
    std::function<void(int count)> askForMoreUsers;

    void setFrame(const QRectF &frame) override;

private:
    int numberOfItemsInSection(ui::CollectionView &, int section) override;
    ui::CollectionViewCell::Ptr cellForItemAtIndexPath(
        ui::CollectionView &, const ui::IndexPath &path) override;
    void didSelectItemAtIndexPath(ui::CollectionView &, const ui::IndexPath &path) override;
    void scrollViewDidScroll(ui::ScrollView &) override;
    void updateItemSize();

    QList<std::shared_ptr<OnlineUserInfoModel>> m_dataArray;
    QString m_guardUid;
};
