// The room header and its strip of online users.
#include "LQLiveHeaderView.h"
#include "Button.h"
#include "ImageView.h"
#include "LQBaseModel.h"
#include "LQLevelDataModel.h"
#include "LQLiveOnlineUserCollectionView.h"
#include "LQLiveOnlineUserCollectionViewCell.h"
#include "LQNotificationCenter.h"
#include "LQUserDefaultsStore.h"
#include "LQUserHeaderView.h"
#include "Label.h"
#include "LiveOverlayTestSupport.h"
#include "WebImageLoading.h"

namespace
{

// The room record's fields the header reads.
class HeaderTestRoomModel : public LQBaseModel
{
public:
    // The owner settles whether the record belongs to the signed-in user; the tests use "me" for
    // the own room and "anchor" for somebody else's.
    LQ_FIELDS(owner, face, nickName, level, bonds)
};

// Gives each test a new header in the window over a level table of two rows. Tests feed it from
// two sides: a room record through setRoomInfoModel, and the online users and their total through
// LQRoomUsersManager, whose static calls reach the header without naming it.
class LQLiveHeaderViewTest : public overlaytest::OverlayTest
{
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        LQModelArray levels;
        // Level 12 has a usable colour and level 3 a black one. A level outside these two finds no
        // row, so it gets neither a colour nor an icon.
        for (const auto &[level, color] : { std::pair { "12", "ff3366" }, { "3", "000000" } })
            levels.append(
                LQBaseModel::initWithJsonDict<LQLevelDataModel>(QVariantMap { { "level", level },
                    { "color", color }, { "icon", QStringLiteral("level/%1.png").arg(level) } }));
        // The table lives in a shared store rather than in the header, so it must be filled before
        // a record is set whose level is looked up there.
        LQCacheDataShare::shareStore()->setLevelModelArray(levels);
        header = std::make_shared<LQLiveHeaderView>(QRectF(0, 0, 375, LQLiveHeaderView::kHeight));
        window->addSubview(header);
    }
    // Varies just the two fields that change the header's behaviour; name, face and bonds stay
    // fixed so that the expectations can be literals.
    std::shared_ptr<HeaderTestRoomModel> room(const QString &owner, const QString &level)
    {
        auto r = std::make_shared<HeaderTestRoomModel>();
        r->owner = owner;
        r->face = "face/anchor.png";
        r->nickName = "主播小耀";
        r->level = level;
        r->bonds = "8848";
        return r;
    }
    std::shared_ptr<LQLiveHeaderView> header;
};

TEST_F(LQLiveHeaderViewTest, ShowsTheRoomWithTheLevelsColour)
{
    struct Case {
        QString level;
        QColor nameColor;
        bool levelIcon;
    };
    const Case cases[] = {
        { "12", QColor("#ff3366"), true },
        { "3", Qt::white, true }, // a black level colour is drawn white
        { "99", Qt::white, false },
        { "", Qt::white, false },
    };
    // The total is set before the first record arrives, so the header has to fetch it from the
    // manager when the record is set.
    LQRoomUsersManager::updateTotalOnlineUsersCount(321);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.level.toStdString());
        header->setRoomInfoModel(room("anchor", c.level));
        EXPECT_EQ(header->nicknameLabel().text(), "主播小耀");
        EXPECT_EQ(header->nicknameLabel().textColor(), c.nameColor);
        EXPECT_EQ(header->onlineUserCount().text(), "321");
        EXPECT_EQ(header->boundsCountLabel().text(), "8848");
        // One header takes all the records in turn, so this also checks replacement: "3" after
        // "12" leaves one load, not two, and "99" after "3" leaves none of the earlier icon's.
        EXPECT_EQ(ui::WebImageLoading::pendingLoads(header->levelImageView()), c.levelIcon ? 1 : 0);
    }
    LQRoomUsersManager::updateTotalOnlineUsersCount(7);
    EXPECT_EQ(header->onlineUserCount().text(), "7")
        << "the count follows the manager without a new record";

    // Opens the like button first; otherwise the zero width and hidden state below might just be
    // how it started.
    header->setLikeBtnWidth(LQLiveHeaderView::kLikeBtnShownWidth);
    header->clearAllData();
    header->layoutIfNeeded();
    EXPECT_EQ(header->nicknameLabel().text(), "");
    EXPECT_EQ(header->onlineUserCount().text(), "");
    EXPECT_EQ(header->boundsCountLabel().text(), "");
    EXPECT_EQ(header->roomInfoModel(), nullptr);
    EXPECT_EQ(header->likeBtnWidth(), 0);
    EXPECT_TRUE(header->likeBtn().isHidden());
}

// The same notification reaches the header in both rooms. In the own room it writes the profile's
// name and face into the very record that was passed in, so the header must keep that object
// rather than a copy; in another room neither the record nor the label may change.
TEST_F(LQLiveHeaderViewTest, FollowsTheOwnProfileOnlyInTheOwnRoom)
{
    for (const bool own : { false, true }) {
        SCOPED_TRACE(own ? "own room" : "another room");
        const auto record = room(own ? "me" : "anchor", "12");
        header->setRoomInfoModel(record);
        LQNotificationCenter::sendNotificationWithName(QStringLiteral("UserInfosUpdate"));
        EXPECT_EQ(header->nicknameLabel().text(), own ? "我自己" : "主播小耀");
        EXPECT_EQ(record->face, own ? "face/me.png" : "face/anchor.png");
        EXPECT_EQ(record->nickName, own ? "我自己" : "主播小耀");
    }
    // Two records were set on this header, so a count of zero also shows that the second one left
    // no extra observer registered.
    header->clearAllData();
    EXPECT_EQ(LQNotificationCenter::observerCount(QStringLiteral("UserInfosUpdate")), 0);
}

TEST_F(LQLiveHeaderViewTest, TapsReachTheirCallbacksAndReviewModeMutesTheBonds)
{
    header->setRoomInfoModel(room("anchor", "12"));
    // The like button needs its width and a layout pass before it has an area that a tap can hit.
    header->setLikeBtnWidth(LQLiveHeaderView::kLikeBtnShownWidth);
    header->layoutIfNeeded();
    int heads = 0, likes = 0;
    // Holds the address of the control passed to the callback, so that its identity can be checked
    // and not merely that a call came.
    ui::Control *bonds = nullptr;
    header->userInfoClick = [&] { ++heads; };
    header->likeBtnBlock = [&] { ++likes; };
    header->bondsClick = [&](ui::Control &c) { bonds = &c; };

    tapView(header->headPicImageView());
    tapView(header->likeBtn());
    // The flag changes between two taps on the same header with no new record set, so it has to be
    // read at the moment of the tap.
    LQUserDefaultsStore::addUserDefaultsWithKey(QStringLiteral("AppStoreReviewStatus"), true);
    tapView(header->bondsImageView());
    EXPECT_EQ(bonds, nullptr) << "review mode";
    LQUserDefaultsStore::addUserDefaultsWithKey(QStringLiteral("AppStoreReviewStatus"), false);
    tapView(header->bondsImageView());
    EXPECT_EQ(heads, 1);
    EXPECT_EQ(likes, 1);
    EXPECT_EQ(bonds, &header->bondsImageView()) << "the badge itself is handed over";

    header->dismissLikeBtn();
    // at() takes a point on the test clock, not a delay, hence the sum. The width is read once the
    // dismissal has had 400 ms to finish.
    at(elapsedMs() + 400);
    EXPECT_EQ(header->likeBtnWidth(), 0);
}

TEST_F(LQLiveHeaderViewTest, TheStripShowsCrownAndNewMarkAndAsksForMoreNearItsEnd)
{
    auto &strip = header->usersCollectionView();
    // The manager must know the strip before users are added, because the users go to the manager
    // and the strip shows what it holds.
    LQRoomUsersManager::defaultHelper().setCollectionView(header->usersCollectionViewPtr());
    LQRoomUsersManager::updateTotalOnlineUsersCount(30);
    header->setRoomInfoModel(room("anchor", "12"));
    std::vector<int> asked;
    strip.askForMoreUsers = [&](int count) { asked.push_back(count); };
    QStringList tapped;
    strip.userClick
        = [&](const QString &uid, const QString &nickname) { tapped << uid << nickname; };

    struct Case {
        int users;
        bool asks;
    };
    // The limit for asking lies between 9 and 10 loaded users. The total of 30 stays above the
    // loaded number in all three cases.
    for (const Case &c : { Case { 9, false }, Case { 10, true }, Case { 14, true } }) {
        SCOPED_TRACE(c.users);
        LQRoomUsersManager::clearAllData();
        QVariantList users;
        // The second value falls with the index, from 30 to 17 for fourteen users, and user 1
        // alone carries the flag behind the new mark.
        for (int i = 0; i < c.users; ++i)
            users << user(QString::number(i), 30 - i, i == 1);
        LQRoomUsersManager::addOnlineUsersWithArray(users);
        header->layoutIfNeeded();
        // Drops anything asked for while the users were loaded and laid out, so that just the
        // scrolling below counts.
        asked.clear();
        strip.setContentOffset(QPointF(-strip.contentInset().left, 0));
        // At content width minus strip width the last head meets the strip's right edge; 5 and 6
        // points lie past it. Two different offsets make two scroll events, so 14 users give {14,
        // 14}, while the return to the start before them adds nothing.
        strip.setContentOffset(QPointF(strip.contentSize().width() - strip.width() + 5, 0));
        strip.setContentOffset(QPointF(strip.contentSize().width() - strip.width() + 6, 0));
        const std::vector<int> expected
            = c.asks ? std::vector<int> { c.users, c.users } : std::vector<int> {};
        EXPECT_EQ(asked, expected) << "every scroll event near the end asks again";
    }
    // The guardian is also the new user, so one row must show both marks and the other rows
    // neither.
    strip.setGuardUid(QStringLiteral("1"));
    // Back to the start, because cells are fetched for the first rows and those must be on screen
    // to have one.
    strip.setContentOffset(QPointF(-strip.contentInset().left, 0));
    header->layoutIfNeeded();
    for (int row = 0; row < 3; ++row) {
        auto cell = std::dynamic_pointer_cast<LQLiveOnlineUserCollectionViewCell>(
            strip.cellForItemAtIndexPath(ui::IndexPath::forItem(row, 0)));
        ASSERT_TRUE(cell);
        const QString uid = strip.dataArray().at(row)->uid;
        EXPECT_EQ(!cell->crownIcon().isHidden(), uid == "1") << uid.toStdString();
        EXPECT_EQ(!cell->iconNewUser().isHidden(), uid == "1") << uid.toStdString();
        // The picture lets touches through to the cell, which is what reports the tapped user.
        EXPECT_FALSE(cell->headPicImageView().isUserInteractionEnabled());
    }
    auto second = strip.cellForItemAtIndexPath(ui::IndexPath::forItem(2, 0));
    tapView(*second);
    EXPECT_EQ(
        tapped, (QStringList { strip.dataArray().at(2)->uid, strip.dataArray().at(2)->nickname }));
    strip.setGuardUid(QString());
    auto first = std::dynamic_pointer_cast<LQLiveOnlineUserCollectionViewCell>(
        strip.cellForItemAtIndexPath(ui::IndexPath::forItem(0, 0)));
    EXPECT_TRUE(first->crownIcon().isHidden()) << "no guardian, no crown";
    strip.setGuardUid(QStringLiteral("1"));
    header->setLikeBtnWidth(LQLiveHeaderView::kLikeBtnShownWidth);
    header->setBackgroundColor(QColor("#2b3a4a"));
    render(*header, QStringLiteral("live-header.png"));
}

// The strip fades with the broadcast bar from its picture; each step of the
// fade looks as the strip drawn head by head does.
TEST_F(LQLiveHeaderViewTest, TheStripFadesFromItsPictureAsDrawnHeadByHead)
{
    LQRoomUsersManager::defaultHelper().setCollectionView(header->usersCollectionViewPtr());
    QVariantList users;
    for (int i = 0; i < 14; ++i)
        users << user(QString::number(i), 30 - i, i % 4 == 0);
    LQRoomUsersManager::addOnlineUsersWithArray(users);
    header->setRoomInfoModel(room("anchor", "12"));
    header->setBackgroundColor(QColor("#2b3a4a"));
    header->layoutIfNeeded();
    auto &strip = header->usersCollectionView();
    // Checks that rasterizing is on by default, since the loop switches it by hand and would hide
    // a strip that starts without it.
    ASSERT_TRUE(strip.shouldRasterize());
    for (const qreal alpha : { 1.0, 0.6, 0.25 }) {
        strip.setAlpha(alpha);
        // Without rasterizing the heads are drawn directly, which gives the reference. With it on
        // again, the first snapshot builds the picture and the second draws from it; the two
        // results must match pixel for pixel at the same alpha.
        strip.setShouldRasterize(false);
        const QImage drawn = ui::snapshot(*header, 2);
        strip.setShouldRasterize(true);
        ui::snapshot(*header, 2); // its picture made
        EXPECT_EQ(ui::snapshot(*header, 2), drawn) << "alpha " << alpha;
    }
}

} // namespace
