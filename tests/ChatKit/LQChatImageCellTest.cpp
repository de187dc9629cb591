/*
 * Drives the picture cell through its whole life: sizing, loading, upload progress, reuse, full
 * screen and the fail mark. The cell's two static loaders are replaced, so a load finishes only
 * when a test calls the completion kept in pending, while album pictures come back at once. Upload
 * events reach the cell as named notifications, and its answers are read from its views and from
 * the recording delegate. The replaced loaders are put back after each test because they outlive
 * the fixture.
 */
#include "ChatTestSupport.h"

#include "LQButton.h"
#include "LQChatImageCell.h"
#include "LQNotificationCenter.h"
#include "ScrollView.h"

using namespace chattest;

namespace
{

ui::Image picture(int w, int h)
{
    QImage bitmap(w, h, QImage::Format_ARGB32);
    bitmap.fill(Qt::darkCyan);
    return ui::Image(bitmap);
}

class LQChatImageCellTest : public ChatTest
{
protected:
    void SetUp() override
    {
        ChatTest::SetUp();
        // Both accessors return references to shared loader slots, so the originals are copied
        // before they are overwritten.
        savedLoader = LQChatImageCell::chatImageLoader();
        savedAlbum = LQChatImageCell::albumLoader();
        // Nothing is loaded here: the key and the completion are stored, which lets a test choose
        // when, or whether, a load ends.
        LQChatImageCell::chatImageLoader()
            = [this](ui::ImageView &, const QString &key, ui::WebImageCompletion done) {
                  requested << key;
                  pending.push_back(std::move(done));
              };
        LQChatImageCell::albumLoader() = [](const QString &) { return picture(120, 120); };
        c = std::make_shared<LQChatImageCell>();
        // The width matters later: an own bubble is placed from the right edge of these 375
        // points.
        c->setFrame(QRectF(0, 0, 375, 160));
        c->delegate = &delegate;
        window->addSubview(c);
        c->layoutIfNeeded();
    }
    void TearDown() override
    {
        c.reset();
        LQChatImageCell::chatImageLoader() = savedLoader;
        LQChatImageCell::albumLoader() = savedAlbum;
        ChatTest::TearDown();
    }
    static void post(const QString &name, const QVariant &object)
    {
        LQNotificationCenter::sendNotificationWithName(name, object);
    }

    LQChatImageCell::Loader savedLoader;
    std::function<ui::Image(const QString &)> savedAlbum;
    QStringList requested;
    std::vector<ui::WebImageCompletion> pending;
    RecordingDelegate delegate;
    std::shared_ptr<LQChatImageCell> c;
};

TEST_F(LQChatImageCellTest, BubbleWidthFollowsThePictureShape)
{
    // The limits are inclusive at a ratio of 3: 300x100 still gives 150, while 301x100 gives 250.
    // Upright pictures narrow with their shape, 100x150 giving 100, down to 50 at 100x300 and
    // beyond. A zero side has no ratio, so there is no width.
    struct Case {
        QSizeF size;
        std::optional<qreal> width;
    } cases[] = {
        { { 300, 100 }, 150 },
        { { 301, 100 }, 250 },
        { { 100, 300 }, 50 },
        { { 100, 301 }, 50 },
        { { 100, 100 }, 150 },
        { { 100, 150 }, 100 },
        { { 0, 100 }, std::nullopt },
        { { 100, 0 }, std::nullopt },
    };
    for (const auto &k : cases)
        EXPECT_EQ(LQChatImageCell::bubbleWidthForImageSize(k.size), k.width)
            << k.size.width() << "x" << k.size.height();
}

TEST_F(LQChatImageCellTest, PictureKeysStayPathTextUnderTheChatBase)
{
    // An accepted key keeps its slashes but has ?, # and % escaped, so they can't start a query or
    // fragment or pass for an escape. Dot segments and keys with a scheme give no path at all.
    struct Case {
        QString key;
        std::optional<QString> path;
    } cases[] = {
        { "img/wide.jpg", "img/wide.jpg" },
        { "a?b#c%d", "a%3Fb%23c%25d" },
        { "img/../secret", std::nullopt },
        { "./img", std::nullopt },
        { "http://elsewhere/x.jpg", std::nullopt },
        { "file:/etc/passwd", std::nullopt },
    };
    for (const auto &k : cases)
        EXPECT_EQ(LQChatImageCell::safeChatImageKey(k.key), k.path) << k.key.toStdString();
}

TEST_F(LQChatImageCellTest, UploadBandFollowsProgressForItsMessageOnly)
{
    c->setupCellWithSingleChatModel(
        message({ { "uid", kOwnUid }, { "msgid", "m1" } }), picture(100, 100));
    // The steps run on one cell and build on each other: progress for "other" must leave the 37 %
    // of the step before. The message may be named under msgid or id. The label rounds to whole
    // percent, so 0.996 reads 100 % while the band is still shown; only 1.0 hides it.
    struct Step {
        const char *name;
        QVariant object;
        bool bandShown;
        QString label;
    } steps[] = {
        { "recieveProgress", QVariantMap { { "msgid", "m1" }, { "progress", 0.37 } }, true,
            "37 %" },
        { "recieveProgress", QVariantMap { { "msgid", "other" }, { "progress", 0.9 } }, true,
            "37 %" },
        { "recieveProgress", QVariantMap { { "id", "m1" }, { "progress", 0.004 } }, true, "0 %" },
        { "recieveProgress", QVariantMap { { "msgid", "m1" }, { "progress", 0.996 } }, true,
            "100 %" },
        { "failToUploadImage", "other", false, "100 %" },
        { "recieveProgress", QVariantMap { { "msgid", "m1" }, { "progress", 0.5 } }, true, "50 %" },
        { "recieveProgress", QVariantMap { { "msgid", "m1" }, { "progress", 1.0 } }, false,
            "100 %" },
    };
    for (const auto &s : steps) {
        post(s.name, s.object);
        EXPECT_EQ(!c->progressView().isHidden(), s.bandShown)
            << s.name << " " << s.label.toStdString();
        EXPECT_EQ(c->progressLabel().text(), s.label);
    }
    // The one failure posted so far named another message, so this cell must not be marked as
    // failed.
    EXPECT_FALSE(c->isFail());
    post("failToUploadImage", "m1");
    EXPECT_TRUE(c->isFail());
    // A band at half covers the lower half of the bubble.
    post("recieveProgress", QVariantMap { { "msgid", "m1" }, { "progress", 0.5 } });
    // The square picture gives a bubble 150 wide and 150 high; at 0.5 the band starts at 75 and is
    // 75 high.
    EXPECT_EQ(c->progressView().frame(), QRectF(0, 75, 150, 75));
    // New progress for the message also takes back the failure posted just before.
    EXPECT_FALSE(c->isFail());
}

TEST_F(LQChatImageCellTest, FinishProgressLaysThePictureOutAgain)
{
    c->setupCellWithSingleChatModel(
        message({ { "uid", kOwnUid }, { "msgid", "m1" } }), picture(100, 150));
    post("recieveProgress", QVariantMap { { "msgid", "m1" }, { "progress", 0.5 } });
    // Spoils the layout on purpose, so the frame checked below can only come from a fresh layout
    // on finishProgress.
    c->background().setFrame(QRectF(0, 0, 10, 10));
    post("finishProgress", "m1");
    EXPECT_TRUE(c->progressView().isHidden());
    // A 100x150 picture gets a 100 wide bubble, and 10 points stay free on the right: x is 375 -
    // 100 - 10 = 265.
    EXPECT_EQ(c->background().frame(), QRectF(375 - 100 - 10, 5, 100, 150));
}

TEST_F(LQChatImageCellTest, ALateLoadAfterReuseLeavesTheCellButTellsTheDelegate)
{
    c->setupCellWithSingleChatModel(
        message({ { "uid", kPeerUid }, { "msgid", "a" }, { "objkey", "img/a.jpg" } }));
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(requested, QStringList { "img/a.jpg" });
    const ui::Image shownForB = picture(100, 100);
    // The cell now belongs to message b, with its picture given directly, while the load for a is
    // still open.
    c->setupCellWithSingleChatModel(message({ { "uid", kPeerUid }, { "msgid", "b" } }), shownForB);
    // Ends the load for a only now; its picture must not replace b's, yet the delegate still has
    // to be told, with a's model.
    pending[0](picture(300, 100), {}, {}, {});
    EXPECT_EQ(c->currentImage(), shownForB);
    ASSERT_EQ(delegate.loaded.size(), 1u);
    EXPECT_EQ(delegate.loaded[0]->msgid, "a");
}

TEST_F(LQChatImageCellTest, AlbumPicturesOnlyForOwnMessagesAndBadKeysLoadNothing)
{
    struct Case {
        QString uid;
        QString objkey;
        bool showsAlbum;
        int loads;
    } cases[] = {
        { kOwnUid, "", true, 0 },
        { kPeerUid, "", false, 0 },
        { kPeerUid, "../../x", false, 0 },
        { kPeerUid, "img/ok.jpg", false, 1 },
    };
    for (const auto &k : cases) {
        // Drops completions of the previous case, so the size below counts the loads of this one
        // alone.
        pending.clear();
        c->setupCellWithSingleChatModel(message({ { "uid", k.uid }, { "msgid", "m" },
            { "imagePath", "album://1" }, { "objkey", k.objkey } }));
        // The same cell is reused, so the second case also shows that the album picture of the
        // first is cleared.
        EXPECT_EQ(!c->currentImage().isNull(), k.showsAlbum) << k.uid.toStdString();
        EXPECT_EQ(int(pending.size()), k.loads) << k.objkey.toStdString();
    }
}

TEST_F(LQChatImageCellTest, FullScreenOpensFromTheBubbleAndClosesBackOntoIt)
{
    c->setupCellWithSingleChatModel(
        message({ { "uid", kPeerUid }, { "msgid", "m" } }), picture(100, 100));
    // Taps go to the window, so the bubble's centre is converted to window coordinates first.
    const QPointF bubble
        = c->messageImage().convertPointTo(c->messageImage().bounds().center(), nullptr);
    window->tap(bubble);
    ASSERT_NE(c->fullScreenScrollView(), nullptr);
    auto *scroll = c->fullScreenScrollView();
    EXPECT_EQ(scroll->superview(), window.get());
    // Lets the opening animation run out before the final frame is compared.
    advance(300);
    EXPECT_EQ(scroll->frame(), ui::Screen::main().bounds());
    window->tap(QPointF(100, 300));
    advance(300);
    EXPECT_EQ(c->fullScreenScrollView(), nullptr);
    // The cell dropping its pointer is not enough: a scroll view left in the window would still
    // cover the chat.
    for (const auto &child : window->subviews())
        EXPECT_EQ(dynamic_cast<ui::ScrollView *>(child.get()), nullptr);
}

TEST_F(LQChatImageCellTest, FailMarkTapAsksWhetherToHide)
{
    struct Case {
        std::optional<bool> answer;
        bool failAfter;
    } cases[] = { { false, true }, { true, false }, { std::nullopt, true } };
    for (const auto &k : cases) {
        // Each case sets the cell up with isFail again, because the case answered with true clears
        // the mark.
        c->setupCellWithSingleChatModel(
            message({ { "uid", kOwnUid }, { "msgid", "m" }, { "isFail", "1" } }),
            picture(100, 100));
        delegate.answer = k.answer;
        window->tap(c->failedTip().convertPointTo(c->failedTip().bounds().center(), nullptr));
        EXPECT_EQ(c->isFail(), k.failAfter);
    }
}

} // namespace
