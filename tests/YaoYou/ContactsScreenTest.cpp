// The contacts screen: access, sections, marking, the invitations.
#include "AddressBook.h"
#include "Application.h"
#include "Button.h"
#include "ContactViewController.h"
#include "ContactsTableViewCell.h"
#include "FindFriendsFixture.h"
#include "LQButton.h"
#include "Label.h"
#include "StandinFindFriends.h"
#include "TableView.h"
#include "TextMessageComposer.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace
{

class ContactsScreenTest : public FindFriendsScreenTest
{
protected:
    void SetUp() override
    {
        FindFriendsScreenTest::SetUp();
        QFile::remove(accessPath());
        file = lqtest::dataDir() + "/screen-contacts.json";
        platform::Settings::shared().set("contacts-file", file);
        // As a platform that answers on the main thread: the screen must not wait for itself.
        platform::AddressBook::setDispatcher([](std::function<void()> answer) { answer(); });
    }
    void TearDown() override
    {
        platform::AddressBook::setDispatcher({});
        QFile::remove(accessPath());
        platform::Settings::shared().set("contacts-file", "");
        platform::Settings::shared().set("contacts-answer", "yes");
        platform::Settings::shared().set("sms", "off");
        FindFriendsScreenTest::TearDown();
    }
    static QString accessPath()
    {
        return platform::Settings::shared().dataDir() + "/" + platform::AddressBook::kAccessFile;
    }
    void write(const QList<QPair<QString, QString>> &people)
    {
        QJsonArray list;
        for (const auto &[name, phone] : people)
            list.append(QJsonObject { { "givenName", name }, { "phones", QJsonArray { phone } } });
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(QJsonDocument(list).toJson());
    }
    void open()
    {
        screen = std::make_shared<ContactViewController>();
        show(screen);
        ASSERT_TRUE(lqtest::waitUntil([&] { return screen->isLoaded(); }));
        advance(kSettleMs);
    }
    std::shared_ptr<ContactsTableViewCell> cell(int section, int row)
    {
        return std::dynamic_pointer_cast<ContactsTableViewCell>(
            screen->tableView().cellForRowAtIndexPath({ section, row }));
    }
    QStringList keys() const
    {
        QStringList k;
        for (const auto &s : screen->contactsArray())
            k << s.key;
        return k;
    }

    QString file;
    std::shared_ptr<ContactViewController> screen;
};

TEST_F(ContactsScreenTest, AccessDecidesWhetherTheListAndTheModeButtonShow)
{
    struct Case {
        const char *answer;
        QList<QPair<QString, QString>> people;
        bool listHidden;
        bool modeButton;
        QStringList keys;
    } cases[] = {
        { "no", { { "阿姨", "13800000001" } }, true, false, {} },
        { "yes", { { "座机", "(010)12345678" }, { "短号", "12345" } }, true, true, {} },
        { "yes", { { "张三", "13800000001" }, { "阿姨", "13800000002" }, { "123", "13800000003" } },
            false, true, { "A", "Z", "#" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        QFile::remove(accessPath());
        platform::Settings::shared().set("contacts-answer", c.answer);
        write(c.people);
        open();
        EXPECT_EQ(screen->tableView().isHidden(), c.listHidden);
        EXPECT_EQ(screen->modeButtonPlaced(), c.modeButton);
        EXPECT_EQ(keys(), c.keys);
        if (c.listHidden) {
            tap(screen->settingsBtn());
            EXPECT_EQ(
                ui::Application::shared().openedURLs().value(0), ui::Application::settingsURL());
            ui::Application::shared().reset();
        }
        nav->popViewController(false);
        advance(kSettleMs);
    }
}

TEST_F(ContactsScreenTest, MarkingSendsTheMarkedNumbersInOrderOnce)
{
    write({ { "Ava", "13800000003" }, { "Amy", "13800000001" }, { "Ann", "13800000002" } });
    open();
    ASSERT_EQ(keys(), QStringList({ "A" }));
    ASSERT_EQ(cell(0, 1)->nameLabel().text(), "Ann");
    EXPECT_FALSE(cell(0, 0)->singleInviteBtn().isHidden());
    tap(screen->contactsBtn());
    EXPECT_EQ(screen->contactsBtn().title(), "单选");
    EXPECT_TRUE(cell(0, 0)->singleInviteBtn().isHidden());
    EXPECT_TRUE(cell(0, 0)->tapAttached());
    for (int row : { 0, 1, 2, 1 })
        tap(*cell(0, row));
    EXPECT_EQ(screen->inviteArray(), QStringList({ "13800000001", "13800000003" }));
    EXPECT_TRUE(cell(0, 2)->selectionBtn().isSelected());
    EXPECT_FALSE(cell(0, 1)->selectionBtn().isSelected());
    // A picture for each state of the mark, the two told apart.
    const ui::Image marked = cell(0, 2)->selectionBtn().currentImage();
    const ui::Image unmarked = cell(0, 1)->selectionBtn().currentImage();
    ASSERT_FALSE(marked.isNull() || unmarked.isNull());
    EXPECT_NE(marked.bitmap(), unmarked.bitmap());
    EXPECT_EQ(screen->inviteMoreBtn().title(), "邀请好友(2)");

    tap(screen->inviteMoreBtn());
    tap(screen->inviteMoreBtn()); // while the first is on its way
    waitSent("friend/sendsms.html", 1);
    const auto &got = service.findFriends().invitations();
    ASSERT_EQ(got.size(), 1) << "the invite button takes no touches until the answer";
    EXPECT_EQ(got.at(0).value("phone").toString(), "13800000001,13800000003");
    EXPECT_EQ(got.at(0).value("uid").toString(), "10001");
    EXPECT_TRUE(alert("邀请成功"));
    EXPECT_EQ(screen->inviteArray().size(), 2) << "the marks stay";
    tapAlertButton(*alert("邀请成功"), 0);
    for (const QString &line : logLines)
        EXPECT_FALSE(line.contains("1380000000")) << line.toStdString();

    tap(screen->contactsBtn());
    EXPECT_EQ(screen->contactsBtn().title(), "多选");
    EXPECT_TRUE(screen->inviteArray().isEmpty());
    EXPECT_TRUE(screen->inviteMoreBtn().isHidden());
    EXPECT_FALSE(cell(0, 2)->selectionBtn().isSelected());
    EXPECT_FALSE(cell(0, 2)->tapAttached());
}

TEST_F(ContactsScreenTest, ASingleInvitationNeedsTexting)
{
    write({ { "阿一", "13800000001" } });
    open();
    tap(cell(0, 0)->singleInviteBtn());
    auto shown = alert("该设备不支持短信功能");
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->title(), "提示信息");
    tapAlertButton(*shown, 0);

    platform::Settings::shared().set("sms", "on");
    tap(cell(0, 0)->singleInviteBtn());
    advance(kSettleMs);
    auto *composer = dynamic_cast<ui::TextMessageComposer *>(nav->presentedViewController());
    ASSERT_TRUE(composer);
    EXPECT_EQ(composer->recipients(), QStringList({ "13800000001" }));
    EXPECT_EQ(composer->title(), "短信邀请");
    EXPECT_EQ(composer->body(), ContactViewController::invitationBody());
    EXPECT_TRUE(composer->body().startsWith(
        "你在干嘛？我在耀耀包房凑热闹，快点过来一起嗨！http://127.0.0.1"));
    composer->cancel();
    advance(kSettleMs);
    EXPECT_FALSE(nav->presentedViewController());
}

} // namespace
