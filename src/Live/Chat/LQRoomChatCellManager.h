#pragma once

#include "Image.h"
#include "IndexPath.h"
#include "LQChatBaseCellDelegate.h"
#include "RoomChatModel.h"
#include "TableViewCell.h"

#include <QUrl>

#include <memory>
#include <vector>

namespace ui
{
class TableView;
class ViewController;
} // namespace ui
class LQRoomChatCellManager;

// What the room text chat's screen hears from the rows through the factory.
class LQRoomChatCellManagerDelegate
{
public:
    virtual ~LQRoomChatCellManagerDelegate() = default;
    virtual void cellManagerDidClickURL(LQRoomChatCellManager &, const QUrl &) { }
    virtual void cellManagerDidClickRoomChatRedPacketModel(
        LQRoomChatCellManager &, LQChatBaseCell &, const RoomChatModelPtr &)
    {
    }
    virtual void cellManagerDidClickPortraitUID(LQRoomChatCellManager &, const QString &uid) { }
    virtual void cellManagerDidClickNickname(
        LQRoomChatCellManager &, const QString &nickname, const QString &uid)
    {
    }
};

// The room text chat's cell factory: registers the chat cells on the table,
// picks, dequeues and fills the cell of each line's type, answers row heights
// and relays the cells' taps.
class LQRoomChatCellManager : public LQChatBaseCellDelegate
{
public:
    static constexpr auto kInviteReuseIdentifier = "cellInviteReuseIdentifier";
    // Line types the room text chat draws besides the member lines.
    static constexpr int kAlertRow = -1999997;
    static constexpr int kRulesNotice = -1000001;
    static constexpr int kTimeRow = -1000000;
    static constexpr int kNoMention = 100000;

    // The table (nullable) is not owned: the screen owns both and drops the
    // factory first.
    LQRoomChatCellManager(ui::TableView *tableView, std::weak_ptr<ui::ViewController> controller,
        const QString &roomOwnerId);
    ~LQRoomChatCellManager() override;

    LQRoomChatCellManagerDelegate *delegate = nullptr;
    QString roomOwnerId;
    const std::weak_ptr<ui::ViewController> &controller() const { return m_controller; }

    void registerAllCell();
    // The filled cell of the line; a plain cell without a table or for a
    // type the chat does not draw. image: the picture of an image line.
    ui::TableViewCell::Ptr roomChatCellForModel(
        const RoomChatModelPtr &model, const ui::Image &image, const ui::IndexPath &path);
    static qreal heightForRoomChatModel(const RoomChatModel &model);
    static qreal heightForTextMessage(const QString &text);

    // LQChatBaseCellDelegate
    void didSelectLinkWithURL(LQChatBaseCell &cell, const QUrl &url) override;
    void didClickRoomChatRedPacket(LQChatBaseCell &cell, const RoomChatModelPtr &model) override;
    void cellDidClickPortraitUID(LQChatBaseCell &cell, const QString &uid) override;
    void cellDidClickNickName(
        LQChatBaseCell &cell, const QString &nickname, const QString &uid) override;

private:
    void adopt(const ui::TableViewCell::Ptr &cell);

    ui::TableView *m_tableView = nullptr;
    std::weak_ptr<ui::ViewController> m_controller;
    // Cells made here point back at the factory; they are cleared when it goes.
    std::vector<std::weak_ptr<ui::TableViewCell>> m_cells;
};
