/*
 * Turns a room chat model into a filled table cell and a row height. roomCellKindOf sorts the type
 * numbers for both jobs, so a type it doesn't know gets a plain cell and a bare minimum height.
 * The constructor registers the cell classes before a cell can be asked for; roomChatCellForModel
 * then dequeues a cell, fills it and makes the manager its delegate. Taps in the cell come back
 * that way and are passed on to the manager's own delegate.
 */
#include "LQRoomChatCellManager.h"

#include "Font.h"
#include "LQChatEmotionCell.h"
#include "LQChatGiftCell.h"
#include "LQChatImageCell.h"
#include "LQChatInviteToRoomCell.h"
#include "LQChatSystemCell.h"
#include "LQChatTextCell.h"
#include "LQChatVoiceCell.h"
#include "LQSingleChatScreenServices.h"
#include "Log.h"
#include "Screen.h"
#include "TableView.h"
#include "UserText.h"

#include <QFontMetricsF>

namespace
{

// Added once to a row's height, and the whole height of a row of unknown type.
constexpr qreal kRoomCellRowExtra = 3;
constexpr qreal kRoomCellSystemBase = 27;
constexpr qreal kRoomCellEmotionBase = 70;
constexpr qreal kRoomCellRedPacketBase = 162;
constexpr qreal kRoomCellImageBase = 170;
constexpr qreal kRoomCellTextExtra = 10;
constexpr qreal kRoomCellBubbleExtra = 25;
constexpr qreal kRoomCellRulesInset = 110;
constexpr qreal kRoomCellRulesFontSize = 10;
constexpr qreal kRoomCellRulesExtra = 17;

struct RoomCellKind {
    QString identifier;
    // The sign is what counts: roomChatCellForModel sets a tip type from 0 up and gives the room
    // owner to rows below 0.
    int tipType = -1; // system rows only
};

// System rows share one reuse identifier and differ by tip type; the other rows are told apart by
// identifier alone. A new type needs a case here, and one in heightForRoomChatModel too unless the
// system row's height suits it.
std::optional<RoomCellKind> roomCellKindOf(int type)
{
    using Tip = LQChatSystemCell::TipType;
    const QString system = QString::fromLatin1(LQChatSystemCell::kReuseIdentifier);
    switch (type) {
    case LQRoomChatCellManager::kAlertRow:
        return RoomCellKind { system, Tip::RoomAlert };
    case LQRoomChatCellManager::kRulesNotice:
        return RoomCellKind { system, Tip::RoomRule };
    case LQRoomChatCellManager::kTimeRow:
        return RoomCellKind { system, Tip::Time };
    case LQRoomChatCellManager::kNoMention:
        return RoomCellKind { system, Tip::NoMention };
    case RoomChatModel::kSystemRow:
        return RoomCellKind { system, Tip::RoomSystemRow };
    case RoomChatModel::kText:
        return RoomCellKind { QString::fromLatin1(LQChatTextCell::kReuseIdentifier) };
    case RoomChatModel::kEmotion:
        return RoomCellKind { QString::fromLatin1(LQChatEmotionCell::kReuseIdentifier) };
    // Red packets and their notices: cells the app installs (src/RedPacket's).
    case 4:
    case 10:
        return RoomCellKind { QString::fromLatin1(
            LQSingleChatScreenServices::kRedPacketReuseIdentifier) };
    case 5:
    case 6:
    case 7:
        return RoomCellKind { QString::fromLatin1(
            LQSingleChatScreenServices::kRedPacketTipReuseIdentifier) };
    case RoomChatModel::kImage:
        return RoomCellKind { QString::fromLatin1(LQChatImageCell::kReuseIdentifier) };
    default:
        return std::nullopt;
    }
}

// The text that is measured for a row's height. A message "hi" to nickname "Ann" with uid "12"
// gives "@Ann hi", provided the name passes unchanged through UserText; with an empty nickname, or
// a uid that is 0 or not a number, it stays "hi".
QString roomCellMessageText(const RoomChatModel &model)
{
    // The two-argument arg fills both places in one pass, so a "%2" inside a nickname isn't taken
    // for the place of the message.
    if (!model.toNickName.isEmpty() && model.toUid.toLongLong() != 0)
        return QStringLiteral("@%1 %2").arg(ui::UserText::name(model.toNickName), model.msg);
    return model.msg;
}

} // namespace

LQRoomChatCellManager::LQRoomChatCellManager(ui::TableView *tableView,
    std::weak_ptr<ui::ViewController> controller, const QString &roomOwnerId)
    : roomOwnerId(roomOwnerId)
    , m_tableView(tableView)
    , m_controller(std::move(controller))
{
    registerAllCell();
}

LQRoomChatCellManager::~LQRoomChatCellManager()
{
    // Cells may outlive the manager, so their pointers back are cleared. A cell that has since
    // been given another delegate is left as it is.
    for (const auto &weak : m_cells)
        if (const auto cell = weak.lock())
            if (auto *chat = dynamic_cast<LQChatBaseCell *>(cell.get());
                chat && chat->delegate == this)
                chat->delegate = nullptr;
}

void LQRoomChatCellManager::registerAllCell()
{
    // Without a table nothing is registered, and roomChatCellForModel hands out plain cells.
    if (!m_tableView)
        return;
    // The cell class can't be deduced from the identifier, hence the explicit operator() calls
    // below.
    auto add = [this]<class Cell>(const QString &identifier) {
        m_tableView->registerClass(
            identifier, [](const QString &id) { return std::make_shared<Cell>(id); });
    };
    add.operator()<LQChatVoiceCell>(LQChatVoiceCell::kReuseIdentifier);
    add.operator()<LQChatTextCell>(QString::fromLatin1(LQChatTextCell::kReuseIdentifier));
    add.operator()<LQChatImageCell>(QString::fromLatin1(LQChatImageCell::kReuseIdentifier));
    add.operator()<LQChatSystemCell>(QString::fromLatin1(LQChatSystemCell::kReuseIdentifier));
    add.operator()<LQChatEmotionCell>(QString::fromLatin1(LQChatEmotionCell::kReuseIdentifier));
    const auto &services = LQSingleChatScreenServices::shared();
    // A maker may be unset, and then its identifier isn't registered here. Makers are copied into
    // the closures, so a later change in the shared services doesn't reach this table.
    if (const auto make = services.makeRedPacketCell)
        m_tableView->registerClass(
            QString::fromLatin1(LQSingleChatScreenServices::kRedPacketReuseIdentifier),
            [make](const QString &id) { return make(id); });
    if (const auto make = services.makeRedPacketTipCell)
        m_tableView->registerClass(
            QString::fromLatin1(LQSingleChatScreenServices::kRedPacketTipReuseIdentifier),
            [make](const QString &id) { return make(id); });
    add.operator()<LQChatInviteToRoomCell>(QString::fromLatin1(kInviteReuseIdentifier));
    add.operator()<LQChatGiftCell>(QString::fromLatin1(LQChatGiftCell::kReuseIdentifier));
}

// Notes a cell for the destructor without keeping it alive, and drops entries whose cells are
// gone. A reused cell may be listed twice; the second entry then finds the delegate already
// cleared.
void LQRoomChatCellManager::adopt(const ui::TableViewCell::Ptr &cell)
{
    std::erase_if(m_cells, [](const auto &weak) { return weak.expired(); });
    m_cells.push_back(cell);
}

ui::TableViewCell::Ptr LQRoomChatCellManager::roomChatCellForModel(
    const RoomChatModelPtr &model, const ui::Image &image, const ui::IndexPath &path)
{
    if (!m_tableView)
        return std::make_shared<LQChatBaseCell>();
    const std::optional<RoomCellKind> kind = roomCellKindOf(model ? model->typeValue() : 0);
    const ui::TableViewCell::Ptr shared
        = kind ? m_tableView->dequeueReusableCell(kind->identifier, path) : nullptr;
    auto *cell = dynamic_cast<LQChatBaseCell *>(shared.get());
    // Reached for an unknown type, and also when the dequeued cell isn't an LQChatBaseCell, on
    // which the steps below depend.
    if (!cell) {
        LQLog(QStringLiteral("############cell 为空"));
        auto plain = std::make_shared<LQChatBaseCell>();
        plain->delegate = this;
        adopt(plain);
        return plain;
    }
    // A reused system cell may come from a row of another kind, so its tip type is set anew,
    // before the model goes in.
    if (kind->tipType >= 0)
        cell->tipType = kind->tipType;
    if (auto *picture = dynamic_cast<LQChatImageCell *>(cell))
        picture->setupCellWithBarChatModel(model, image);
    else
        cell->setupCellWithBarChatModel(model);
    if (kind->tipType < 0)
        cell->setupRoomOwner(roomOwnerId);
    cell->delegate = this;
    adopt(shared);
    return shared;
}

// Rows without a case of their own, such as times, alerts and red packet notices, take the system
// base: 27 + 3 = 30. An emotion row gets 70 + 3 = 73.
qreal LQRoomChatCellManager::heightForRoomChatModel(const RoomChatModel &model)
{
    const std::optional<RoomCellKind> kind = roomCellKindOf(model.typeValue());
    if (!kind)
        return kRoomCellRowExtra;
    qreal base = kRoomCellSystemBase;
    switch (model.typeValue()) {
    case RoomChatModel::kText:
        base = heightForTextMessage(roomCellMessageText(model)) + kRoomCellTextExtra;
        break;
    case kRulesNotice: {
        // On a screen 375 wide the rules wrap at 375 - 110 = 265. The height of 1e6 leaves room
        // for as many lines as that takes; a box 40 high makes a row of 40 + 17 + 3 = 60.
        const qreal width = ui::Screen::main().bounds().width() - kRoomCellRulesInset;
        const QRectF box = QFontMetricsF(ui::Font::system(kRoomCellRulesFontSize))
                               .boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap,
                                   LQChatSystemCell::roomRuleText());
        base = box.height() + kRoomCellRulesExtra;
        break;
    }
    case RoomChatModel::kEmotion:
        base = kRoomCellEmotionBase;
        break;
    case 4:
    case 10:
        base = kRoomCellRedPacketBase;
        break;
    case RoomChatModel::kImage:
        base = kRoomCellImageBase;
        break;
    default:
        break;
    }
    return base + kRoomCellRowExtra;
}

// Gives the bubble with its surroundings, not the whole row: a measured message of 20 gives 45
// here, and heightForRoomChatModel makes it 45 + 10 + 3 = 58.
qreal LQRoomChatCellManager::heightForTextMessage(const QString &text)
{
    return LQChatTextCell::sizeForMessage(text, 0, true).height() + kRoomCellBubbleExtra;
}

// Cell events go on with the manager in the sender's place, and are dropped while no delegate is
// set.
void LQRoomChatCellManager::didSelectLinkWithURL(LQChatBaseCell &, const QUrl &url)
{
    if (delegate)
        delegate->cellManagerDidClickURL(*this, url);
}

// Unlike the other events, this one also passes the cell on, so the delegate can work on the row
// that was tapped.
void LQRoomChatCellManager::didClickRoomChatRedPacket(
    LQChatBaseCell &cell, const RoomChatModelPtr &model)
{
    if (delegate)
        delegate->cellManagerDidClickRoomChatRedPacketModel(*this, cell, model);
}

void LQRoomChatCellManager::cellDidClickPortraitUID(LQChatBaseCell &, const QString &uid)
{
    if (delegate)
        delegate->cellManagerDidClickPortraitUID(*this, uid);
}

void LQRoomChatCellManager::cellDidClickNickName(
    LQChatBaseCell &, const QString &nickname, const QString &uid)
{
    if (delegate)
        delegate->cellManagerDidClickNickname(*this, nickname, uid);
}
