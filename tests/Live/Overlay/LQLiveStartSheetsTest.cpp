// The sheets before a broadcast: start, code of conduct, private start and
// the broadcast requirements.
#include "Application.h"
#include "Button.h"
#include "ContrastRatio.h"
#include "LQPrivateLiveStartView.h"
#include "LQTextField.h"
#include "LQTimeHelper.h"
#include "LQVideoAuthorizationView.h"
#include "LQVideoProtocolView.h"
#include "LQVideoStartView.h"
#include "Label.h"
#include "LiveOverlayTestSupport.h"
#include "TextView.h"

#include <cmath>

namespace
{

// Runs each sheet at full screen size on the test clock, which drives the delayed keyboard focus
// and the countdown. Results are read from the sheet's own controls and from its callbacks, where
// buttons appear as small integer tags.
class LQLiveStartSheetsTest : public overlaytest::OverlayTest
{
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        ui::Application::shared().reset();
    }
    void TearDown() override
    {
        // LQTimeHelper and the application object outlive the fixture, so timers or opened URLs
        // are cleared here before the window goes, and cannot reach the next test.
        LQTimeHelper::reset();
        ui::Application::shared().reset();
        OverlayTest::TearDown();
    }
    // The window keeps the sheet as well as the returned pointer, so a test that shows several
    // must call removeFromSuperview on one before showing the next. Layout is forced so that the
    // controls have frames to tap.
    template <class Sheet> std::shared_ptr<Sheet> show()
    {
        auto sheet = std::make_shared<Sheet>(ui::Screen::main().bounds());
        sheet->setBackgroundColor(QColor("#35424f"));
        window->addSubview(sheet);
        sheet->layoutIfNeeded();
        return sheet;
    }
};

TEST_F(LQLiveStartSheetsTest, TheStartSheetsShareChoiceTogglesAtMostOne)
{
    auto sheet = show<LQVideoStartView>();
    EXPECT_EQ(sheet->themeTextField().placeholder(), "#耀耀直播#来播点什么呢?");
    EXPECT_EQ(sheet->themeTextField().textMaxLength(), 32);
    struct Case {
        int press; // 0: the fresh sheet
        int selTag;
        const char *prompt;
    };
    // The rows run on one sheet and each starts from the state the last one left. Tag 0 means no
    // choice: the fresh sheet has 3, pressing 3 again clears it, 1 selects QQ, 2 moves the choice
    // to WeChat, and a second press on 2 clears that.
    const Case cases[] = {
        { 0, 3, "将分享到朋友圈并" },
        { 3, 0, "" },
        { 1, 1, "将分享到QQ并" },
        { 2, 2, "将分享到微信并" },
        { 2, 0, "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.press);
        if (c.press)
            tapView(*sheet->shareButton(c.press));
        EXPECT_EQ(sheet->selTag(), c.selTag);
        EXPECT_EQ(sheet->promptLabel().text(), QString::fromUtf8(c.prompt));
        EXPECT_EQ(sheet->startButton().currentTitle(), "开始直播");
        // Looks at all three buttons, so a button that kept its selected image after the choice
        // moved on would show up.
        for (int tag = 1; tag <= 3; ++tag)
            EXPECT_EQ(sheet->shareButton(tag)->currentImage(),
                ui::Image::named(LQVideoStartView::shareImage(tag, tag == c.selTag)))
                << tag;
    }
    // The last row left nothing chosen; choosing 3 again gives the callbacks below a share tag
    // other than zero.
    tapView(*sheet->shareButton(3));
    at(1000);
    EXPECT_TRUE(sheet->themeTextField().isFirstResponder())
        << "the title takes the keyboard after a second";
    render(*sheet, QStringLiteral("start-sheet.png"));

    std::vector<std::tuple<int, int, QString>> presses;
    sheet->clickBlock
        = [&](int tag, int sel, const QString &title) { presses.emplace_back(tag, sel, title); };
    tapView(sheet->startButton());
    // The start tap came in between, so the field is given the focus again before text is typed
    // into it.
    sheet->themeTextField().becomeFirstResponder();
    sheet->themeTextField().insertText(QStringLiteral("今晚唱歌"));
    tapView(sheet->closeButton());
    ASSERT_EQ(presses.size(), 2u);
    // Start reports 0 and close reports -1, both with the share choice and the title. With nothing
    // typed the title is empty, so the placeholder is not passed off as one.
    EXPECT_EQ(presses[0], std::make_tuple(0, 3, QString()));
    EXPECT_EQ(presses[1], std::make_tuple(-1, 3, QStringLiteral("今晚唱歌")));
}

TEST_F(LQLiveStartSheetsTest, TheCodeOfConductLocksItsAgreeButtonForTenSeconds)
{
    // The text height depends on the screen, so both the screen and the frame get the tested
    // height before the view is built.
    for (const auto &[screenHeight, textHeight] :
        { std::pair { 667.0, 275.0 }, { 480.0, 274.0 } }) {
        ui::Screen::main().setSize(QSizeF(375, screenHeight));
        EXPECT_EQ(LQVideoProtocolView(QRectF(0, 0, 375, screenHeight)).textViewHeightConstraint(),
            textHeight);
    }
    // Puts the screen back and clears LQTimeHelper after the two temporary views, before the sheet
    // whose countdown is measured is built.
    ui::Screen::main().reset();
    LQTimeHelper::reset();
    auto sheet = show<LQVideoProtocolView>();
    EXPECT_EQ(sheet->titleLabel().text(), "耀耀直播文明公约");
    EXPECT_TRUE(
        sheet->textView().text().endsWith("9.禁止在耀耀直播平台传播其他直播平台或相关内容"));
    std::vector<int> tags;
    sheet->clickBlock = [&](int tag) { tags.push_back(tag); };
    // The number is ten less the whole seconds passed: at 9999 ms nine have passed and it still
    // reads 1, and at 10000 ms it disappears and the button is enabled.
    const std::pair<qint64, const char *> steps[] = { { 0, "同意并继续(10)" },
        { 9000, "同意并继续(1)" }, { 9999, "同意并继续(1)" }, { 10000, "同意并继续" } };
    for (const auto &[ms, title] : steps) {
        at(ms);
        SCOPED_TRACE(ms);
        EXPECT_EQ(sheet->agreeButton().currentTitle(), QString::fromUtf8(title));
        EXPECT_EQ(sheet->agreeButton().isEnabled(), ms >= 10000);
        if (ms == 0)
            render(*sheet, QStringLiteral("code-of-conduct.png"));
        // The button is tapped at every step, the disabled ones too. Only the tap at 10000 ms may
        // report, which is why the list ends as one agreement followed by the close.
        tapView(sheet->agreeButton());
    }
    tapView(sheet->closeButton());
    EXPECT_EQ(tags, (std::vector<int> { 1, -1 }));
}

TEST_F(LQLiveStartSheetsTest, ThePrivateSheetCommitsTheComposingTextBeforeStart)
{
    auto sheet = show<LQPrivateLiveStartView>();
    sheet->liveTitleLabel().setText(QStringLiteral("家族夜话"));
    at(1000);
    auto &field = sheet->liveContentTextField();
    ASSERT_TRUE(field.isFirstResponder());
    // The first character is committed and the next two are still being composed, so the field
    // holds both kinds of text when start is pressed.
    field.insertText(QStringLiteral("聊"));
    field.setMarkedText(QStringLiteral("天吧"));
    render(*sheet, QStringLiteral("private-start-sheet.png"));
    QString introAtStart;
    // Starts as true so that a callback that never runs fails the test as well.
    bool composingAtStart = true;
    int closes = 0;
    // The field is read inside the callback, because a commit made after it would look right later
    // while the handler had already seen the unfinished text.
    sheet->startPrivateLiveBlock = [&] {
        introAtStart = field.text();
        composingAtStart = field.hasMarkedText();
    };
    sheet->closeBlock = [&] { ++closes; };
    // The action itself, not a touch elsewhere, must commit the composition.
    sheet->startButton().sendActionsForControlEvents(ui::Control::TouchUpInside);
    EXPECT_FALSE(composingAtStart);
    EXPECT_EQ(introAtStart, "聊天吧");
    tapView(sheet->closeButton());
    EXPECT_EQ(closes, 1);
}

TEST_F(LQLiveStartSheetsTest, TheTypedIntroductionReadsAgainstItsField)
{
    // Types into a sheet's field and compares the text with what it stands on,
    // beside the centred letters inside the field, as drawn.
    const auto expectReadable = [&](ui::View &sheet, LQTextField &field, const char *name) {
        field.becomeFirstResponder();
        field.insertText(QStringLiteral("今晚唱歌"));
        sheet.layoutIfNeeded();
        const qreal scale = 2;
        const QImage picture = ui::snapshot(sheet, scale);
        // The snapshot has the sheet's origin, so the field's box is moved into the sheet's
        // coordinates and then scaled from points to pixels.
        const QRectF box = field.convertRectTo(field.bounds(), &sheet);
        // Six points in from the left at mid height lies inside the field but clear of the centred
        // letters, so the pixel is pure ground.
        const QPointF beside(box.left() + 6, box.center().y());
        const QColor ground = picture.pixelColor((beside * scale).toPoint());
        EXPECT_GE(lqtest::contrast(field.textColor(), ground), 4.5)
            << name << ": " << field.textColor().name().toStdString() << " on "
            << ground.name().toStdString();
    };
    auto start = show<LQVideoStartView>();
    expectReadable(*start, start->themeTextField(), "the start sheet");
    render(*start, QStringLiteral("start-sheet-typed.png"));
    // Takes the first sheet down so that the second one stands alone in the window.
    start->removeFromSuperview();
    auto family = show<LQPrivateLiveStartView>();
    expectReadable(*family, family->liveContentTextField(), "the private sheet");
    render(*family, QStringLiteral("private-start-sheet-typed.png"));
}

// Over any preview, a white camera picture too, every pixel the typed text
// may cover reads against it: the field's box drawn without its text.
TEST_F(LQLiveStartSheetsTest, TheTypedIntroductionReadsOverAnyPreview)
{
    // Returns the contrast at the worst pixel of the field rather than an average, so one bright
    // spot behind the text is enough to fail.
    const auto leastContrast = [](ui::View &sheet, LQTextField &field) {
        field.becomeFirstResponder();
        field.insertText(QStringLiteral("今晚唱歌"));
        field.resignFirstResponder(); // no caret among the pixels
        sheet.layoutIfNeeded();
        constexpr qreal kScale = 2;
        const QColor ink = field.textColor();
        // The text turns transparent instead of being removed: the field stays in its typed state
        // and no placeholder appears, yet the snapshot holds just what lies behind the letters.
        // The real colour is kept in ink for the comparison and then put back.
        field.setTextColor(Qt::transparent);
        const QImage under = ui::snapshot(sheet, kScale);
        field.setTextColor(ink);
        // The box inside the shadow's soft edge.
        const QRectF box = field.convertRectTo(field.bounds(), &sheet).adjusted(2, 2, -2, -2);
        double least = 100;
        for (int y = int(box.top() * kScale); y < int(box.bottom() * kScale); ++y) {
            for (int x = int(box.left() * kScale); x < int(box.right() * kScale); ++x)
                least = std::min(least, lqtest::contrast(ink, under.pixelColor(x, y)));
        }
        return least;
    };
    for (const QColor &preview : { QColor(Qt::white), QColor("#FFFF00"), QColor("#35424f") }) {
        SCOPED_TRACE(preview.name().toStdString());
        auto start = show<LQVideoStartView>();
        // Replaces the dark background set by show() with the preview colour under test.
        start->setBackgroundColor(preview);
        EXPECT_GE(leastContrast(*start, start->themeTextField()), 4.5) << "the start sheet";
        if (preview == Qt::white)
            render(*start, QStringLiteral("start-sheet-typed-on-white.png"));
        start->removeFromSuperview();
        auto family = show<LQPrivateLiveStartView>();
        family->setBackgroundColor(preview);
        EXPECT_GE(leastContrast(*family, family->liveContentTextField()), 4.5)
            << "the private sheet";
        family->removeFromSuperview();
    }
}

TEST_F(LQLiveStartSheetsTest, TheRequirementsViewNamesTheLastMissingPermission)
{
    struct Case {
        bool mic, camera;
        const char *prompt;
        int tag;
    };
    // When both permissions are missing the microphone is named, so the camera prompt appears only
    // if the microphone is already allowed. The checks below take tag 0 to be GoLive.
    const Case cases[] = {
        { true, false, "你可能忘记打开访问相机权限了", LQVideoAuthorizationView::OpenCamera },
        { false, false, "你可能忘记打开访问麦克风权限了", LQVideoAuthorizationView::OpenMic },
        { false, true, "你可能忘记打开访问麦克风权限了", LQVideoAuthorizationView::OpenMic },
        { true, true, "你已经完全具体直播条件", LQVideoAuthorizationView::GoLive },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "mic " << c.mic << " camera " << c.camera);
        auto view = show<LQVideoAuthorizationView>();
        std::vector<int> reported;
        view->clickBlock = [&](int tag) { reported.push_back(tag); };
        view->updateViewWithMic(c.mic, c.camera, false);
        EXPECT_EQ(view->promptLabel().text(), QString::fromUtf8(c.prompt));
        EXPECT_EQ(view->openButton().tag(), c.tag);
        EXPECT_EQ(view->openButton().currentTitle(), c.tag == 0 ? "去直播" : "去打开");
        // The phone requirement counts as met in all four cases, whatever the other two are.
        EXPECT_TRUE(LQVideoAuthorizationView::isMet(view->phoneButton()));
        EXPECT_EQ(LQVideoAuthorizationView::isMet(view->cameraButton()), c.camera);
        EXPECT_EQ(LQVideoAuthorizationView::isMet(view->micButton()), c.mic);
        if (c.mic && !c.camera)
            render(*view, QStringLiteral("broadcast-requirements.png"));
        // The application's list of URLs carries over from case to case, so the tap is judged by
        // how much the list grows.
        const auto opened = ui::Application::shared().openedURLs().size();
        tapView(view->openButton());
        EXPECT_EQ(ui::Application::shared().openedURLs().size(), opened + (c.tag == 0 ? 0 : 1));
        EXPECT_EQ(reported, c.tag == 0 ? std::vector<int> { 0 } : std::vector<int> {})
            << "settings are opened, not reported";
        tapView(view->closeButton());
        // In the three cases with a missing permission the list was empty until now; the close tap
        // supplies the entry that back() needs.
        EXPECT_EQ(reported.back(), -1);
        view->removeFromSuperview();
    }
}

} // namespace
