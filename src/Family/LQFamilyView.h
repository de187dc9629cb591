#pragma once

#include "LQFamilyAnchorModel.h"

#include "Guard.h"
#include "TableView.h"
#include "TableViewDataSource.h"
#include "TableViewDelegate.h"
#include "View.h"

#include <QList>

#include <functional>
#include <memory>

namespace ui
{
class Button;
}

// The live room's family column: the family button over the recommended
// anchor while that anchor is live; the button slides in the list of the
// family's anchors (posting "HideLiveUserListBroadcast" true, and false when
// it slides out). A tapped anchor goes to familyAnchor. Touches that reach
// the panel or the empty space under its rows are a viewer's likes. The owner
// tells it the current room and whether the user is its broadcaster.
class LQFamilyView : public ui::View, private ui::TableViewDataSource, private ui::TableViewDelegate
{
public:
    using Anchors = QList<std::shared_ptr<LQFamilyAnchorModel>>;
    using AnchorHandler = std::function<void(
        bool live, const QString &uid, const QString &face, const QString &streamUrl)>;
    static constexpr qreal kSlideSec = 0.35;
    static inline const QString kListShownNotification
        = QStringLiteral("HideLiveUserListBroadcast");

    explicit LQFamilyView(const QRectF &frame);
    ~LQFamilyView() override;

    // The column that holds a panel made at its size: clipped, its contents
    // fading out over the top and bottom 2 % of its height.
    static std::shared_ptr<ui::View> fadingColumn(
        const QRectF &frame, const std::shared_ptr<LQFamilyView> &panel);

    void setCurrentRoomId(const QString &roomId) { m_currentRoomId = roomId; }
    void setIsPush(bool isPush) { m_isPush = isPush; }

    void getRecommendAnchorWithRoomId(const QString &roomId);
    // A non-empty room id is remembered; the list of the remembered room is asked.
    void getFamilyListWithRoomId(const QString &roomId);
    // Ignored while the recommended anchor is the current room's own.
    void showRecommendAnchor(bool show);
    void familyBtnClick();
    void dismissFamilyList();
    void onTapBackgroundView();
    void clearData();
    void setFamilyArray(const Anchors &anchors);

    AnchorHandler familyAnchor;

    bool isShowFamilyList() const { return m_isShowFamilyList; }
    bool shouldShowRecommendAnchor() const { return m_shouldShowRecommendAnchor; }
    const Anchors &recommendArray() const { return m_recommendArray; }
    const Anchors &familyArray() const { return m_familyArray; }
    ui::TableView &recommendTableView() const { return *m_recommendTableView; }
    ui::TableView &familyListTableView() const { return *m_familyListTableView; }
    ui::Button &familyButton() const { return *m_familyButton; }

    void touchesBegan(const ui::TouchSet &touches, const ui::Event &event) override;

private:
    int numberOfRowsInSection(ui::TableView &table, int) override;
    ui::TableViewCell::Ptr cellForRowAtIndexPath(
        ui::TableView &table, const ui::IndexPath &path) override;
    qreal heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &) override;
    void didSelectRowAtIndexPath(ui::TableView &table, const ui::IndexPath &path) override;

    std::shared_ptr<ui::TableView> makeTable(const QRectF &frame);
    void slide(bool listIn);
    void sendLike() const;
    const Anchors &anchorsOf(const ui::TableView &table) const;

    Anchors m_recommendArray;
    Anchors m_familyArray;
    bool m_isShowFamilyList = false;
    bool m_shouldShowRecommendAnchor = false;
    bool m_isPush = false;
    QString m_roomId; // of the last family list request
    QString m_currentRoomId;
    std::shared_ptr<ui::TableView> m_recommendTableView;
    std::shared_ptr<ui::TableView> m_familyListTableView;
    std::shared_ptr<ui::Button> m_familyButton;
    platform::Guard m_guard;
};
