#pragma once

#include "IndexPath.h"
#include "LQChatBaseCellDelegate.h"
#include "LQSingleChatMessageModel.h"
#include "LQSingleChatScreenServices.h"
#include "TableViewCell.h"

#include <optional>

class LQChatTableView;
class LQSingleChatCellManager;

// What the chat screen hears from the cells through the manager. Flag
// questions it does not answer leave the cell's mark (yes).
class LQSingleChatCellManagerDelegate
{
public:
    virtual ~LQSingleChatCellManagerDelegate() = default;

    virtual std::optional<bool> cellManagerDidClickIsFailBtn(
        LQSingleChatCellManager &, LQChatBaseCell &)
    {
        return std::nullopt;
    }
    virtual std::optional<bool> cellManagerDidClickTextResendBtn(
        LQSingleChatCellManager &, LQChatBaseCell &)
    {
        return std::nullopt;
    }
    virtual std::optional<bool> cellManagerDidClickVoiceResendBtn(
        LQSingleChatCellManager &, LQChatBaseCell &)
    {
        return std::nullopt;
    }
    virtual void cellManagerDidFinishLodingImage(LQSingleChatCellManager &, LQChatBaseCell &,
        const ui::Image &, const std::shared_ptr<LQSingleChatMessageModel> &)
    {
    }
    virtual void cellManagerDidClickRedPacket(LQSingleChatCellManager &, LQChatBaseCell &,
        const std::shared_ptr<LQSingleChatMessageModel> &)
    {
    }
    virtual void cellManagerDidClickEnterRoom(
        LQSingleChatCellManager &, LQChatBaseCell &, const QString &roomId)
    {
    }
    virtual void cellManagerDidClickCancleBlack(LQSingleChatCellManager &, LQChatBaseCell &) { }
    virtual void cellManagerDidClickURL(LQSingleChatCellManager &, const QUrl &) { }
    virtual void cellManagerDidClickPrivateLive(
        LQSingleChatCellManager &, const std::shared_ptr<LQSingleChatMessageModel> &)
    {
    }
};

// The one-to-one chat's cell factory: registers the chat cells on the table,
// makes and sets up the cell of each row by its kind, answers row heights and
// relays every cell's taps to the screen.
class LQSingleChatCellManager : public LQChatBaseCellDelegate
{
public:
    // Rows of a kind without a cell of their own (unknown kinds, and red
    // packets and their notices when the app installed no cells for them)
    // get an empty cell of their height under this identifier.
    static constexpr auto kEmptyReuseIdentifier = "cellEmptyReuseIdentifier";
    static constexpr auto kInviteReuseIdentifier = "cellInviteReuseIdentifier";
    static constexpr auto kRedPacketReuseIdentifier
        = LQSingleChatScreenServices::kRedPacketReuseIdentifier;
    static constexpr auto kRedPacketTipReuseIdentifier
        = LQSingleChatScreenServices::kRedPacketTipReuseIdentifier;
    static constexpr qreal kUnknownHeight = 44;

    // The table is not owned; the screen owns both and drops the manager first.
    explicit LQSingleChatCellManager(LQChatTableView &tableView);
    ~LQSingleChatCellManager() override;

    LQSingleChatCellManagerDelegate *delegate = nullptr;

    void registerAllCell();
    // The set-up cell of the row, from the table's reuse queue.
    ui::TableViewCell::Ptr singleChatCellForModel(
        const std::shared_ptr<LQSingleChatMessageModel> &model, const ui::Image &image,
        const ui::IndexPath &path);
    static qreal heightForSingleChatModel(const LQSingleChatMessageModel &model);
    static qreal heightForTextMessage(const QString &text, int side = 0);
    // The reuse identifier of a kind ("" for kinds drawn by the empty cell).
    static QString reuseIdentifierForKind(qint64 kind);

    // LQChatBaseCellDelegate
    std::optional<bool> cellDidClickFailBtnIsAllowToHide(LQChatBaseCell &cell) override;
    void didFinishLodingImage(LQChatBaseCell &cell, const ui::Image &image,
        const std::shared_ptr<LQSingleChatMessageModel> &model) override;
    void didEnterRoom(LQChatBaseCell &cell, const QString &roomId) override;
    void celldidClickCancleBlack(LQChatBaseCell &cell) override;
    void didSelectLinkWithURL(LQChatBaseCell &cell, const QUrl &url) override;
    std::optional<bool> cellDidClickTextIsFailBtn(LQChatBaseCell &cell) override;
    std::optional<bool> cellDidClickVoiceIsFailBtn(LQChatBaseCell &cell) override;
    void cellClickPrivateLiveCell(LQChatBaseCell &cell) override;
    void didClickRedPacket(
        LQChatBaseCell &cell, const std::shared_ptr<LQSingleChatMessageModel> &model) override;

private:
    LQChatTableView &m_tableView;
    // Cells made here point back at the manager; they are cleared when it goes.
    std::vector<std::weak_ptr<ui::TableViewCell>> m_cells;
};
