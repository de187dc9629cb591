// Every kind of cell that shows another user's name, fed a name that would
// turn itself around: each shows the name as it reads, with no direction
// control of the stored text left in it.
#include "InviteFriendsTableViewCell.h"
#include "LQBarChatTableViewCell.h"
#include "LQButton.h"
#include "LQChatTextCell.h"
#include "LQFriendInfosTableModel.h"
#include "LQFriendListTableViewCell.h"
#include "LQGroupChatCellHeadView.h"
#include "LQLiveActivityRedPacketCell.h"
#include "LQMentionTableViewCell.h"
#include "LQNotificationRankChangeTableViewCell.h"
#include "LQOfficialMessageModel.h"
#include "LQOpenRedPacketView.h"
#include "LQRedPacketDetailTableViewCell.h"
#include "LQSearchTableViewCell.h"
#include "LQSettingThirdPartyTableViewCell.h"
#include "LQYaoXinModel.h"
#include "LQZoneMyRankCell.h"
#include "Label.h"
#include "OnlineUserInfoModel.h"
#include "RichTextLabel.h"
#include "RoomChatModel.h"

#include <functional>

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace
{

const QString kHostile = QString::fromUtf16(u"\u202Egnp.exe\u202C");
const QString kReads = QStringLiteral("gnp.exe");

bool hasDirectionControl(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069) || u == 0x200E
            || u == 0x200F || u == 0x061C)
            return true;
    }
    return false;
}

struct CellKind {
    const char *kind;
    // Shows the name in a fresh cell and answers the text it shows.
    std::function<QString(const QString &name)> shown;
};

const std::vector<CellKind> &cellKinds()
{
    static const std::vector<CellKind> kinds {
        { "activity bag grabber",
            [](const QString &name) {
                LQLiveActivityRedPacketCell cell(
                    LQLiveActivityRedPacketCell::Style::Default, QStringLiteral("cell"));
                cell.setupCellWithNickname(name, {}, QStringLiteral("0"), QStringLiteral("5"));
                return cell.nicknameLabel().text();
            } },
        { "red packet detail row",
            [](const QString &name) {
                LQRedPacketDetailTableViewCell cell;
                cell.setRow({ .nickname = name, .amount = QStringLiteral("5") });
                return cell.nicknameLabel().text();
            } },
        { "opened red packet's sender",
            [](const QString &name) {
                LQOpenRedPacketView view(QRectF(0, 0, 375, 667));
                view.setupWithNickName({ .nickname = name, .amount = QStringLiteral("5") });
                return view.nickNameLabel().text();
            } },
        { "room @ list",
            [](const QString &name) {
                OnlineUserInfoModel user;
                user.nickname = name;
                LQMentionTableViewCell cell;
                cell.setupCellWithModel(user);
                return cell.nicknameLabel().text();
            } },
        { "invite list",
            [](const QString &name) {
                auto model = std::make_shared<LQFriendInfosTableModel>();
                model->nickname = name;
                InviteFriendsTableViewCell cell(InviteFriendsTableViewCell::kReuseId);
                cell.setModel(model);
                return cell.nameLabel().text();
            } },
        { "another user's friend list",
            [](const QString &name) {
                LQFriendListTableViewCell cell(LQFriendListTableViewCell::kReuseId);
                cell.setFriend({ { "nickname", name }, { "uid", "10002" } });
                return cell.nicknameLable().text();
            } },
        { "search result",
            [](const QString &name) {
                auto model = std::make_shared<LQFriendInfosTableModel>();
                model->nickname = name;
                LQSearchTableViewCell cell(LQSearchTableViewCell::kReuseId);
                cell.setKeyword(QStringLiteral("gnp"));
                cell.setFriendModel(model);
                return cell.nameLabel().text();
            } },
        { "rank cell",
            [](const QString &name) {
                LQZoneMyRankCell cell(LQZoneMyRankCell::kReuseId);
                cell.setupCellWithNickname(name, {}, QStringLiteral("1"), QStringLiteral("3"), {});
                return cell.nicknameLabel()->text();
            } },
        { "group chat head",
            [](const QString &name) {
                LQGroupChatCellHeadView head(QRectF(0, 0, 200, 20));
                head.setupHeadViewWithNickname(name, {});
                return head.nicknameLabel().text();
            } },
        { "rank change notice",
            [](const QString &name) {
                LQOfficialMessageModel model;
                model.items = { QVariantMap(), QVariantMap(), QVariantMap(),
                    QVariantMap {
                        { "name", QStringLiteral("超越了 ") + name }, { "cont", "4-5" } } };
                LQNotificationRankChangeTableViewCell cell;
                cell.setDataWithModel(model);
                return cell.items4ContButton().titleLabel()->text();
            } },
        { "bound social account",
            [](const QString &name) {
                LQSettingThirdPartyTableViewCell cell(QRectF(0, 0, 375, 100));
                cell.showAccount(LQSettingThirdPartyTableViewCell::QQ, {}, name);
                return cell.nameLabel(LQSettingThirdPartyTableViewCell::QQ)->text();
            } },
        { "room bar's last line",
            [](const QString &name) {
                LQYaoXinModel model;
                model.type = QStringLiteral("2");
                model.nickname = name;
                return LQBarChatTableViewCell::contentText(model);
            } },
        { "room chat line's sender and addressee",
            [](const QString &name) {
                auto line = std::make_shared<RoomChatModel>();
                line->uid = QStringLiteral("10002");
                line->nickname = name;
                line->toUid = QStringLiteral("10003");
                line->toNickName = name;
                line->msg = QStringLiteral("hi");
                LQChatTextCell cell;
                cell.setupCellWithBarChatModel(line);
                return cell.nameBtn().title() + QLatin1Char('|')
                    + cell.messageLabel().content().string();
            } },
    };
    return kinds;
}

TEST(UserNamesOnScreen, EveryCellKindShowsAHostileNameAsItReads)
{
    for (const CellKind &kind : cellKinds()) {
        SCOPED_TRACE(kind.kind);
        const QString shown = kind.shown(kHostile);
        EXPECT_TRUE(shown.contains(kReads)) << shown.toStdString();
        EXPECT_FALSE(hasDirectionControl(shown)) << shown.toStdString();
    }
}

} // namespace
