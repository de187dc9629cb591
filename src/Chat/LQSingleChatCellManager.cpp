/*
 * Turns chat messages into table cells and row heights, and passes cell events on to the screen. A
 * message's cid is read as a number, the kind, which selects both the reuse identifier and the
 * height. The constructor registers the cell makers, so singleChatCellForModel() can then dequeue
 * a cell, set it up and make the manager its delegate. Events come back from the cell to the
 * manager, which adds itself as sender and forwards them if the screen has set a delegate.
 */
#include "LQSingleChatCellManager.h"

#include "LQChatEmotionCell.h"
#include "LQChatGiftCell.h"
#include "LQChatImageCell.h"
#include "LQChatInviteToRoomCell.h"
#include "LQChatLiveStreamCell.h"
#include "LQChatSystemCell.h"
#include "LQChatTableView.h"
#include "LQChatTextCell.h"
#include "LQChatVoiceCell.h"
#include "LQSingleChatScreenServices.h"
#include "Log.h"

namespace
{

// The numbers a message's cid can hold. The three negative kinds and kGift are treated as system
// rows by systemTipType().
enum Kind : qint64 {
    kBlockedTip = -1999999,
    kUnblockedTip = -1999998,
    kTimeRow = -1000000,
    kText = 2001,
    kPicture = 2002,
    kEmotion = 2003,
    kVoice = 2004,
    kInvite = 2012,
    kRedPacket = 2019,
    kRedPacketNotice = 2020,
    kRedPacketTip = 2023,
    kGift = 2032,
    kPrivateLive = 2036,
};

constexpr qreal kSystemHeight = 40;
constexpr qreal kPictureHeight = 160;
constexpr qreal kEmotionHeight = 70;
constexpr qreal kRedPacketHeight = 142;
constexpr qreal kRedPacketTipHeight = 30;
// Below the measured label: the bubble's padding and the row's margins.
constexpr qreal kTextLabelPadding = 15;
constexpr qreal kTextRowPadding = 10;

qint64 kindOf(const LQSingleChatMessageModel &model)
{
    // A cid that is not a number converts to 0, which matches no kind, so such a row gets the
    // empty cell and the 44-point height.
    return model.cid.toLongLong();
}

// The tip type a system row is set up with, or none for other kinds.
std::optional<int> systemTipType(qint64 kind)
{
    // A gift counts as a system row here and therefore takes the system cell and the 40-point
    // height. The cell and height lookups ask this function before their own switch.
    switch (kind) {
    case kBlockedTip:
        return LQChatSystemCell::Blocked;
    case kUnblockedTip:
        return LQChatSystemCell::Unblocked;
    case kTimeRow:
        return LQChatSystemCell::Time;
    case kGift:
        return LQChatSystemCell::Gift;
    default:
        return std::nullopt;
    }
}

// The identifier the table passes in becomes the constructor argument of the new cell.
template <class Cell> ui::TableView::CellFactory factory()
{
    return [](const QString &id) { return std::make_shared<Cell>(id); };
}

} // namespace

LQSingleChatCellManager::LQSingleChatCellManager(LQChatTableView &tableView)
    : m_tableView(tableView)
{
    registerAllCell();
}

LQSingleChatCellManager::~LQSingleChatCellManager()
{
    // Cells can outlive the manager and hold a raw pointer to it. Expired entries are skipped, and
    // a cell whose delegate was changed meanwhile is left as it is.
    for (const auto &weak : m_cells)
        if (auto cell = std::dynamic_pointer_cast<LQChatBaseCell>(weak.lock());
            cell && cell->delegate == this)
            cell->delegate = nullptr;
}

void LQSingleChatCellManager::registerAllCell()
{
    m_tableView.registerClass(LQChatVoiceCell::kReuseIdentifier, factory<LQChatVoiceCell>());
    m_tableView.registerClass(LQChatTextCell::kReuseIdentifier, factory<LQChatTextCell>());
    m_tableView.registerClass(LQChatImageCell::kReuseIdentifier, factory<LQChatImageCell>());
    m_tableView.registerClass(LQChatSystemCell::kReuseIdentifier, factory<LQChatSystemCell>());
    m_tableView.registerClass(LQChatEmotionCell::kReuseIdentifier, factory<LQChatEmotionCell>());
    m_tableView.registerClass(
        LQChatLiveStreamCell::kReuseIdentifier, factory<LQChatLiveStreamCell>());
    m_tableView.registerClass(kInviteReuseIdentifier, factory<LQChatInviteToRoomCell>());
    m_tableView.registerClass(LQChatGiftCell::kReuseIdentifier, factory<LQChatGiftCell>());
    m_tableView.registerClass(kEmptyReuseIdentifier, [](const QString &id) {
        auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCell::Style::Default, id);
        cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
        cell->setBackgroundColor(Qt::transparent);
        return cell;
    });
    // The red packets' cells come from their own folder when the app installed them.
    const auto &services = LQSingleChatScreenServices::shared();
    // The maker is copied into the table's factory now, while reuseIdentifierForKind() reads the
    // services at each call. Makers must therefore be installed before a manager is built, or the
    // table is asked for an identifier it has no factory for.
    if (const auto make = services.makeRedPacketCell)
        m_tableView.registerClass(
            kRedPacketReuseIdentifier, [make](const QString &id) { return make(id); });
    if (const auto make = services.makeRedPacketTipCell)
        m_tableView.registerClass(
            kRedPacketTipReuseIdentifier, [make](const QString &id) { return make(id); });
}

QString LQSingleChatCellManager::reuseIdentifierForKind(qint64 kind)
{
    if (systemTipType(kind))
        return LQChatSystemCell::kReuseIdentifier;
    switch (kind) {
    case kText:
        return LQChatTextCell::kReuseIdentifier;
    case kPicture:
        return LQChatImageCell::kReuseIdentifier;
    case kEmotion:
        return LQChatEmotionCell::kReuseIdentifier;
    case kVoice:
        return LQChatVoiceCell::kReuseIdentifier;
    case kInvite:
        return kInviteReuseIdentifier;
    case kPrivateLive:
        return LQChatLiveStreamCell::kReuseIdentifier;
    case kRedPacket:
        // An empty string, rather than an identifier nobody registered, sends the row to the empty
        // cell.
        return LQSingleChatScreenServices::shared().makeRedPacketCell ? kRedPacketReuseIdentifier
                                                                      : QString();
    case kRedPacketNotice:
    case kRedPacketTip:
        return LQSingleChatScreenServices::shared().makeRedPacketTipCell
            ? kRedPacketTipReuseIdentifier
            : QString();
    default:
        return {};
    }
}

ui::TableViewCell::Ptr LQSingleChatCellManager::singleChatCellForModel(
    const std::shared_ptr<LQSingleChatMessageModel> &model, const ui::Image &image,
    const ui::IndexPath &path)
{
    // A null model becomes kind 0 and so ends in the empty cell too.
    const qint64 kind = model ? kindOf(*model) : 0;
    const QString reuse = reuseIdentifierForKind(kind);
    if (reuse.isEmpty())
        return m_tableView.dequeueReusableCell(kEmptyReuseIdentifier, path);

    auto cell
        = std::dynamic_pointer_cast<LQChatBaseCell>(m_tableView.dequeueReusableCell(reuse, path));
    // Only an LQChatBaseCell can be set up with a message; an installed maker that returns another
    // type of cell falls back to the empty one.
    if (!cell)
        return m_tableView.dequeueReusableCell(kEmptyReuseIdentifier, path);
    // Set before the setup call, because a reused system cell may still carry the tip type of its
    // former row.
    if (const auto tip = systemTipType(kind))
        cell->tipType = *tip;
    // Only picture cells take the image; for other kinds it is ignored.
    if (auto *picture = dynamic_cast<LQChatImageCell *>(cell.get()))
        picture->setupCellWithSingleChatModel(model, image);
    else
        cell->setupCellWithSingleChatModel(model);
    // A reused cell already has its delegate, so it enters m_cells once and not each time it
    // scrolls into view.
    if (!cell->delegate) {
        cell->delegate = this;
        m_cells.push_back(cell);
    }
    return cell;
}

// Has to know the same kinds as reuseIdentifierForKind(), or a row's cell and height disagree. The
// red packet heights do not depend on installed makers, so their empty cells keep the same space.
qreal LQSingleChatCellManager::heightForSingleChatModel(const LQSingleChatMessageModel &model)
{
    const qint64 kind = kindOf(model);
    if (systemTipType(kind))
        return kSystemHeight;
    switch (kind) {
    case kText:
        // A label 20 points high gives 20 + 15 from heightForTextMessage() + 10 here, a row of 45.
        return heightForTextMessage(model.content, LQChatBaseCell::sideForUid(model.uid))
            + kTextRowPadding;
    case kPicture:
        return kPictureHeight;
    case kEmotion:
        return kEmotionHeight;
    case kVoice:
        return LQChatVoiceCell::kRowHeight;
    case kInvite:
        return LQChatInviteToRoomCell::kRowHeight;
    case kRedPacket:
        return kRedPacketHeight;
    case kRedPacketNotice:
    case kRedPacketTip:
        return kRedPacketTipHeight;
    case kPrivateLive:
        return LQChatLiveStreamCell::kRowHeight;
    default:
        LQLog(QStringLiteral("未知 cell 类型，无法计算高度"));
        return kUnknownHeight;
    }
}

qreal LQSingleChatCellManager::heightForTextMessage(const QString &text, int side)
{
    // Measured on the side the cell draws, so the layout is made once and shared.
    return LQChatTextCell::sizeForMessage(text, side).height() + kTextLabelPadding;
}

std::optional<bool> LQSingleChatCellManager::cellDidClickFailBtnIsAllowToHide(LQChatBaseCell &cell)
{
    if (!delegate)
        return true;
    // A missing delegate and an unanswered question both end as true, so the cell gets a definite
    // answer in either case.
    return delegate->cellManagerDidClickIsFailBtn(*this, cell).value_or(true);
}

void LQSingleChatCellManager::didFinishLodingImage(LQChatBaseCell &cell, const ui::Image &image,
    const std::shared_ptr<LQSingleChatMessageModel> &model)
{
    if (delegate)
        delegate->cellManagerDidFinishLodingImage(*this, cell, image, model);
}

void LQSingleChatCellManager::didClickRedPacket(
    LQChatBaseCell &cell, const std::shared_ptr<LQSingleChatMessageModel> &model)
{
    if (delegate)
        delegate->cellManagerDidClickRedPacket(*this, cell, model);
}

void LQSingleChatCellManager::didEnterRoom(LQChatBaseCell &cell, const QString &roomId)
{
    if (delegate)
        delegate->cellManagerDidClickEnterRoom(*this, cell, roomId);
}

void LQSingleChatCellManager::celldidClickCancleBlack(LQChatBaseCell &cell)
{
    if (delegate)
        delegate->cellManagerDidClickCancleBlack(*this, cell);
}

void LQSingleChatCellManager::didSelectLinkWithURL(LQChatBaseCell &, const QUrl &url)
{
    // The screen gets only the address; the cell that held the link is not passed on.
    if (delegate)
        delegate->cellManagerDidClickURL(*this, url);
}

std::optional<bool> LQSingleChatCellManager::cellDidClickTextIsFailBtn(LQChatBaseCell &cell)
{
    if (!delegate)
        return true;
    return delegate->cellManagerDidClickTextResendBtn(*this, cell).value_or(true);
}

std::optional<bool> LQSingleChatCellManager::cellDidClickVoiceIsFailBtn(LQChatBaseCell &cell)
{
    if (!delegate)
        return true;
    return delegate->cellManagerDidClickVoiceResendBtn(*this, cell).value_or(true);
}

void LQSingleChatCellManager::cellClickPrivateLiveCell(LQChatBaseCell &cell)
{
    // Hands over the message the cell shows instead of the cell.
    if (delegate)
        delegate->cellManagerDidClickPrivateLive(*this, cell.singelChatModel);
}
