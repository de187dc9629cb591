// The profile editor against the stand-in, driven by taps on its rows, the
// sheets and the pickers.
#include "AccountScreenFixture.h"
#include "ActionSheet.h"
#include "ImagePickerController.h"
#include "LQActionSheetView.h"
#include "LQChangeNameViewController.h"
#include "LQDBCreateTable.h"
#include "LQEditUserInfosViewController.h"
#include "LQLoginCacheOperate.h"
#include "LQNotificationCenter.h"
#include "LQSelectAreasView.h"
#include "LQSelectDateView.h"
#include "LQSelectImageView.h"
#include "LQZoneDBOperate.h"
#include "StandinApi.h"

#include <QTemporaryDir>

namespace
{

class ProfileEditorScreenTest : public AccountScreenTest
{
protected:
    void SetUp() override
    {
        AccountScreenTest::SetUp();
        ASSERT_TRUE(album.isValid());
        // Five pixels off square, which the editor still accepts; a difference of six is refused.
        QImage picture(800, 805, QImage::Format_RGB32);
        picture.fill(Qt::green);
        ASSERT_TRUE(picture.save(album.filePath("head.png")));
        // The album picker finds its pictures through this setting, so it has to be in place
        // before a test opens the album. TearDown empties it again.
        platform::Settings::shared().set("album-dir", album.path());
        signIn("10001", "standin-token-10001");
        // The tables must exist before the login history is written and before a save is looked up
        // in the own record's row.
        ASSERT_TRUE(LQDBCreateTable::createBatabaseTables());
        LQCacheDataShare::shareStore()->userDetailInfo()->setValueWithDict(
            service.users().byUid("10001")->profile);
        LQHistoryLoginStore::addHistoryLoginInfosWithModel(
            LQCacheDataShare::shareStore()->userDetailInfo());
        // The callback holds this, so TearDown has to remove it before the fixture goes.
        LQNotificationCenter::addNotificationWithObserver(
            this, "UserInfosUpdate", [this](const LQNotification &) { ++updates; });
        show(std::make_shared<ui::ViewController>());
    }
    void TearDown() override
    {
        LQNotificationCenter::removeNotificationWithObserver(this);
        // Both pickers are shared instances that would carry their last value into the next test.
        LQSelectDateView::resetInstance();
        LQSelectAreasView::resetInstance();
        platform::Settings::shared().set("album-dir", "");
        // The editor goes before the base class takes down what it runs on.
        screen.reset();
        AccountScreenTest::TearDown();
    }
    LQEditUserInfosViewController &open()
    {
        screen = std::make_shared<LQEditUserInfosViewController>();
        nav->pushViewController(screen, false);
        advance(kSettleMs);
        // Requests made while the screen opened are dropped, so that sent() counts only what the
        // test itself causes.
        service.api().clearReceived();
        return *screen;
    }
    QString rightText(const QString &title)
    {
        auto cell = settingRow(*screen, title);
        return cell ? cell->item()->rightShowText : QStringLiteral("<none>");
    }
    void tapRow(const QString &title) { tapSettingRow(*screen, title); }
    void chooseInSheet(int index)
    {
        auto sheet = LQActionSheetView::shareView()->actionSheet();
        // A failed ASSERT leaves only this helper, not the test that called it; the checks after
        // the call still run.
        ASSERT_TRUE(sheet && sheet->isVisible());
        // The button's rectangle is in the sheet's coordinates, while the window takes taps in its
        // own.
        window->tap(sheet->convertRectTo(sheet->buttonRect(index), nullptr).center());
        advance(kSettleMs);
    }
    QString sheetTitle()
    {
        // The sheet need not be up when the row tap returns, so wait for it first and then let it
        // settle.
        EXPECT_TRUE(lqtest::waitUntil([] {
            auto sheet = LQActionSheetView::shareView()->actionSheet();
            return sheet && sheet->isVisible();
        }));
        advance(kSettleMs);
        return LQActionSheetView::shareView()->actionSheet()->title();
    }
    // The details as the server now answers them ("sync/me.html").
    std::shared_ptr<LQUserInfosModel> fromServer()
    {
        std::shared_ptr<LQUserInfosModel> user;
        LQLoginCacheOperate::getUserInfosWithType(
            3, [&user](const std::shared_ptr<LQUserInfosModel> &infos) { user = infos; }, {});
        EXPECT_TRUE(lqtest::waitUntil([&user] { return user != nullptr; }));
        // Without an answer the caller gets an empty record instead of null. It can go on reading
        // fields, and the failed wait is already reported.
        return user ? user : std::make_shared<LQUserInfosModel>();
    }
    // A field agrees across memory, the login history and the own record's
    // row (the space record has no birthday).
    void expectEverywhere(const char *field, const QString &value, bool inOwnRecord = true)
    {
        SCOPED_TRACE(field);
        EXPECT_EQ(
            LQCacheDataShare::shareStore()->userDetailInfo()->valueForKey(field).toString(), value);
        EXPECT_EQ(LQHistoryLoginStore::getHistoryLoginInfosWithUid("10001")
                      ->valueForKey(field)
                      .toString(),
            value);
        if (!inOwnRecord)
            return;
        auto row = LQZoneDBOperate::selectZoneInfosTableWithUid("10001");
        // Stops before the row is read through a null pointer.
        ASSERT_TRUE(row);
        EXPECT_EQ(row->valueForKey(field).toString(), value);
    }

    QTemporaryDir album;
    std::shared_ptr<LQEditUserInfosViewController> screen;
    // Counts the "UserInfosUpdate" posts. Opening the editor adds one, so tests set it to zero
    // just before the step they measure.
    int updates = 0;
};

} // namespace

TEST_F(ProfileEditorScreenTest, RowsShowTheRecordOrKeepTheirPlaceholders)
{
    struct Case {
        QString sex, nickname, birth, addr, face;
        QString sexText, nicknameText, birthText, addrText;
    };
    // Only "1" reads as "帅哥"; "0", "2" and an empty sex all read as "美女". Each other empty field
    // shows its own placeholder.
    const Case cases[] = {
        { "1", "小明", "2000-04-01", "上海市", "face/10001.jpg", "帅哥", "小明", "2000-04-01",
            "上海市" },
        { "0", "", "", "", "", "美女", "昵称未设置", "生日未设置", "地区未选择" },
        { "", "阿三", "", "湖北 武汉", "", "美女", "阿三", "生日未设置", "湖北 武汉" },
        { "2", "", "1990-01-01", "", "", "美女", "昵称未设置", "1990-01-01", "地区未选择" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sex.toStdString() + "/" + c.nickname.toStdString());
        // The shared record is changed in place before the editor opens, so the rows are built
        // from these values.
        auto user = LQCacheDataShare::shareStore()->userDetailInfo();
        user->sex = c.sex, user->nickname = c.nickname, user->birth = c.birth, user->addr = c.addr,
        user->face = c.face;
        updates = 0;
        LQEditUserInfosViewController &editor = open();
        EXPECT_EQ(editor.title(), "编辑资料");
        EXPECT_EQ(editor.userInfoModel(), user) << "the shared record itself";
        EXPECT_EQ(updates, 1) << "the first redraw posts once";
        EXPECT_EQ(rightText("性别"), c.sexText);
        EXPECT_EQ(rightText("昵称"), c.nicknameText);
        EXPECT_EQ(rightText("生日"), c.birthText);
        EXPECT_EQ(rightText("地区"), c.addrText);
        EXPECT_EQ(editor.item1()->rightShowImageUrl, c.face);
        // The two exclude each other: with a face key the row has the address and no picture,
        // without one it has a picture.
        EXPECT_EQ(editor.item1()->rightShowImage.isNull(), !c.face.isEmpty())
            << "the app's own picture without a face";
        // Back to the plain screen, so that editors do not pile up from case to case.
        nav->popViewController(false);
    }
}

TEST_F(ProfileEditorScreenTest, AHeadFromTheAlbumIsUploadedAndANonSquareOneRefused)
{
    LQEditUserInfosViewController &editor = open();
    struct Case {
        QSize size;
        bool success;
        bool sent;
    };
    // Six pixels too many in either direction are refused with a toast. The third picture has a
    // fitting size, but the pick itself failed, so it is dropped without a word.
    for (const Case &c : { Case { { 800, 806 }, true, false }, Case { { 806, 800 }, true, false },
             Case { { 800, 805 }, false, false } }) {
        // Packs both sides into one number for the trace: 800 by 806 reads 800806.
        SCOPED_TRACE(c.size.width() * 1000 + c.size.height());
        clearToast();
        QImage picture(c.size, QImage::Format_RGB32);
        picture.fill(Qt::green);
        editor.didPickHeadImage(c.success, picture);
        EXPECT_EQ(toast(), c.success ? LQEditUserInfosViewController::kNotSquare : QString());
        EXPECT_FALSE(busy(editor));
    }
    EXPECT_TRUE(sent("zone/upload/face.html").isEmpty());

    updates = 0;
    tapRow("头像");
    chooseInSheet(1); // the album
    ui::ImagePickerController *picker = LQSelectImageView::shareView()->imagePicker();
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->allowsEditing());
    // Picture 0 is the green one that SetUp saved, the only file in the album directory.
    window->tap(picker->view()->convertRectTo(picker->pictureRect(0), nullptr).center());
    advance(kSettleMs);
    waitIdle(editor);
    ASSERT_EQ(sent("zone/upload/face.html").size(), 1);
    // The server hands out a new key for the upload. The row, memory, the login history and the
    // own record must all end up with that same key, not the old one.
    const QString key = fromServer()->face;
    EXPECT_NE(key, "face/10001.jpg");
    EXPECT_EQ(editor.item1()->rightShowImageUrl, key);
    EXPECT_EQ(updates, 1);
    expectEverywhere("face", key);

    // Goes round the picker, so the exact size reaches the check without any editing in between.
    editor.didPickHeadImage(true, QImage(800, 805, QImage::Format_RGB32));
    waitIdle(editor);
    EXPECT_EQ(sent("zone/upload/face.html").size(), 2) << "800 by 805 is square enough";
}

TEST_F(ProfileEditorScreenTest, TheSexChangesOnceAndTheSheetThenSendsNothing)
{
    open();
    ASSERT_EQ(rightText("性别"), "帅哥");
    // The sheet: 0 "美女", 1 "帅哥", 2 "取消". Choosing the sex held, or cancel, sends nothing.
    for (int index : { 1, 2 }) {
        tapRow("性别");
        EXPECT_EQ(sheetTitle(), "性别只能修改一次");
        chooseInSheet(index);
        EXPECT_TRUE(sent("user/upsex.html").isEmpty()) << index;
    }
    tapRow("性别");
    EXPECT_EQ(sheetTitle(), "性别只能修改一次");
    chooseInSheet(0);
    // The row is awaited because it changes only after the request has been answered.
    ASSERT_TRUE(lqtest::waitUntil([this] { return rightText("性别") == "美女"; }));
    ASSERT_EQ(sent("user/upsex.html").size(), 1);
    EXPECT_EQ(sent("user/upsex.html")[0].value("sex").toString(), "0");
    EXPECT_EQ(fromServer()->sex, "0");
    expectEverywhere("sex", "0");

    // The title now says that the one change is used up. Index 0 is the sex held by now and index
    // 1 the former one; the count below stays at the single request from before the loop.
    for (int index : { 0, 1 }) {
        tapRow("性别");
        EXPECT_EQ(sheetTitle(), "性别只能修改一次, 您已修改");
        chooseInSheet(index);
    }
    EXPECT_EQ(sent("user/upsex.html").size(), 1) << "after a change no choice sends";
    EXPECT_EQ(rightText("性别"), "美女");
}

TEST_F(ProfileEditorScreenTest, BirthdayAndAreaAreSavedOnlyBySave)
{
    open();
    tapRow("生日");
    LQSelectDateView &date = LQSelectDateView::getInstance();
    EXPECT_EQ(date.datePicker().date(), QDate(2000, 4, 1)) << "opened on the record's birthday";
    // Wheel 1 is the month: the picker goes from 2000-04-01 to 2000-05-01, and cancel throws that
    // away.
    turnDown(date.datePicker().wheels(), 1);
    tap(date.cancelButton());
    EXPECT_EQ(rightText("生日"), "2000-04-01");

    tapRow("生日");
    // The picker starts from the record again. Had the cancelled turn been kept, this one would
    // reach June and the saved date would not be 2000-05-01.
    turnDown(date.datePicker().wheels(), 1);
    EXPECT_EQ(rightText("生日"), "2000-04-01") << "turning the wheels changes no row";
    tap(date.enterButton());
    ASSERT_TRUE(lqtest::waitUntil([this] { return rightText("生日") == "2000-05-01"; }));

    tapRow("地区");
    LQSelectAreasView &areas = LQSelectAreasView::getInstance();
    turnDown(areas.areasPicker(), 0);
    // Read before saving, as the value that the row, the request and the server are compared with.
    // A turn of the province wheel also changes the city.
    const QString chosen = areas.getCurrentAreas();
    EXPECT_EQ(rightText("地区"), "上海市");
    tap(areas.enterButton());
    ASSERT_TRUE(lqtest::waitUntil([&] { return rightText("地区") == chosen; }));

    ASSERT_EQ(sent("user/upuserinfo.html").size(), 2) << "one request per save, none per turn";
    // In the order they were sent, birthday first. Each request carries its own field and leaves
    // the other out, so one save cannot overwrite the other value.
    const QVariantMap birth = sent("user/upuserinfo.html")[0],
                      area = sent("user/upuserinfo.html")[1];
    EXPECT_EQ(birth.value("birth").toString(), "2000-05-01");
    EXPECT_FALSE(birth.contains("addr"));
    EXPECT_EQ(area.value("addr").toString(), chosen);
    EXPECT_FALSE(area.contains("birth"));
    const auto server = fromServer();
    EXPECT_EQ(server->birth, "2000-05-01");
    EXPECT_EQ(server->addr, chosen);
    expectEverywhere("birth", "2000-05-01", false);
    expectEverywhere("addr", chosen);
}

TEST_F(ProfileEditorScreenTest, AFailedBirthdayKeepsTheRowRedrawsAndShowsTheMessage)
{
    service.api().addHandler(
        "user/upuserinfo.html",
        [](const StandinHttpRequest &) { return StandinApi::failure(-5, "生日格式不对"); },
        StandinApi::Access::SignedIn);
    LQEditUserInfosViewController &editor = open();
    // Opening has already posted once; from here only the failed save is counted.
    updates = 0;
    clearToast();
    editor.submitEditUserInfoWithType(LQEditUserInfosViewController::Birthday, "2001-01-01");
    ASSERT_TRUE(lqtest::waitUntil([] { return !toast().isEmpty(); }));
    EXPECT_EQ(toast(), "生日格式不对");
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(rightText("生日"), "2000-04-01");
    // The record in memory keeps the old date as well, so a later redraw cannot bring up the
    // refused one.
    EXPECT_EQ(editor.userInfoModel()->birth, "2000-04-01");
}

TEST_F(ProfileEditorScreenTest, TheNicknameRowOpensTheNameEditorAndShowsTheNewName)
{
    open();
    tapRow("昵称");
    auto *editor = topAs<LQChangeNameViewController>();
    // topAs gives null when another kind of screen is on top, and the lines below read through the
    // pointer.
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->changeType, 0);
    EXPECT_EQ(editor->textField()->text(), "小明");
    editor->textField()->setText("明明");
    tap(*editor->saveButton());
    // A finished save closes the name editor by itself. Only then is the row below it checked,
    // without opening the profile again.
    ASSERT_TRUE(lqtest::waitUntil([this] { return top() == screen.get(); }));
    EXPECT_EQ(rightText("昵称"), "明明");
    EXPECT_EQ(LQCacheDataShare::shareStore()->userDetailInfo()->nickname, "明明");
}
