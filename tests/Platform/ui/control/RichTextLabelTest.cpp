/*
 * Checks the rich text label from finding links in plain text to drawing and tapping them, along
 * with the layouts it measures and draws by. Links come from two sources, detection in appended
 * text and ranges added by hand, and both end up as attributes of the same attributed text. A
 * touch marks the link under it with a background and reports the link's data when lifted there.
 * The picture tests render snapshots and count red pixels to see whose images a layout draws.
 */
#include "UiTestSupport.h"

#include "Font.h"
#include "RichTextLabel.h"
#include "Snapshot.h"

using namespace uitest;
using ui::RichTextLabel;

namespace
{

class RichTextLabelTest : public UiTest
{
protected:
    // Makes a label in the window whose link taps land in the tapped list as strings. The list
    // belongs to the fixture and outlives a single label, so a test with several labels has to
    // clear it in between.
    std::shared_ptr<RichTextLabel> label(const QString &text)
    {
        auto l = add<RichTextLabel>(QRectF(0, 0, 300, 40));
        l->setFont(ui::Font::system(15));
        l->appendText(text);
        l->onLinkTapped = [this](const QVariant &data) { tapped << data.toString(); };
        return l;
    }
    QStringList tapped;
};

TEST_F(RichTextLabelTest, DetectsWebLinksByRule)
{
    struct Case {
        QString text;
        QStringList links;
    } cases[] = {
        { "see http://a.com/x?y=1#z ok", { "http://a.com/x?y=1#z" } },
        { "https://host.cn:8080/p and www.b.org", { "https://host.cn:8080/p", "www.b.org" } },
        { QStringLiteral("你好www.x.cn你好"), { "www.x.cn" } },
        { "write to bob@mail.example.com", { "bob@mail.example.com" } },
        { "ftp://files.net", { "ftp://files.net" } },
        { "at 12:30 and ab:cd", {} }, // a scheme has 3 to 9 letters
        { "abcdefghij:host.com", {} }, // ten letters is no scheme
        { "plain words only", {} },
    };
    for (const auto &c : cases) {
        QStringList found;
        for (const auto &[start, length] : RichTextLabel::detectLinks(c.text))
            found << c.text.mid(start, length);
        EXPECT_EQ(found, c.links) << c.text.toStdString();
    }
}

TEST_F(RichTextLabelTest, TapReportsTheLinkDataAndHighlightsWhileTouched)
{
    struct Case {
        QString text;
        QVariant customData; // covers the whole text when set
        QStringList reported;
    } cases[] = {
        { "www.a.com", {}, { "www.a.com" } },
        { "http://b.cn/x", {}, { "http://b.cn/x" } },
        { QStringLiteral("取消拉黑"), QStringLiteral("cancleBlack"), { "cancleBlack" } },
        { "no link in here", {}, {} },
    };
    for (const auto &c : cases) {
        tapped.clear();
        auto l = label(c.text);
        if (c.customData.isValid())
            l->addCustomLink(c.customData, 0, int(c.text.size()), Qt::red);
        // The middle of the measured text, not of the 300 wide label, so the point hits even a
        // short text. The height of 0 sets no limit on the measuring.
        const QPointF at(l->sizeThatFits({ 300, 0 }).width() / 2, 20);
        window->touchDown(1, at);
        // The links here cover their whole text, so a highlighted one starts at 0, while -1 means
        // that none is. The background sits in the text's own attributes while the finger is down
        // and must be gone after the lift.
        EXPECT_EQ(l->highlightedLinkStart(), c.reported.isEmpty() ? -1 : 0) << c.text.toStdString();
        EXPECT_EQ(
            l->attributedText().attributesAt(0).backgroundColor.has_value(), !c.reported.isEmpty());
        window->touchUp(1, at);
        EXPECT_EQ(tapped, c.reported) << c.text.toStdString();
        EXPECT_EQ(l->highlightedLinkStart(), -1);
        EXPECT_FALSE(l->attributedText().attributesAt(0).backgroundColor.has_value());
        // The next case puts its label at the same frame, so this one has to leave first.
        l->removeFromSuperview();
    }
}

TEST_F(RichTextLabelTest, ATouchThatLeavesTheLinkReportsNothing)
{
    // The link fills only the start of the line: x = 10 is on it, x = 280 is past its end. A tap
    // needs the lift on the link as well as the press.
    auto l = label("www.a.com and more words after it");
    window->touchDown(1, QPointF(10, 20));
    window->touchMove(1, QPointF(280, 20));
    window->touchUp(1, QPointF(280, 20));
    EXPECT_TRUE(tapped.isEmpty());
    EXPECT_EQ(l->highlightedLinkStart(), -1);
}

TEST_F(RichTextLabelTest, DetectedLinksAreUnderlinedAndCustomLinksKeepTheirColour)
{
    auto l = label("go www.a.com now");
    l->addCustomLink("go", 0, 2, Qt::red);
    // The text has 16 characters. The detected link covers 3 to 11, and of the 50 asked for here
    // only 14 and 15 remain.
    l->addCustomLink("past", 14, 50); // clamped to the text's end
    const auto &text = l->attributedText();
    EXPECT_EQ(text.attributesAt(0).foregroundColor, QColor(Qt::red));
    EXPECT_FALSE(text.attributesAt(0).underline.value_or(false));
    EXPECT_TRUE(text.attributesAt(3).underline.value_or(false));
    EXPECT_EQ(text.attributesAt(3).link, QVariant("www.a.com"));
    EXPECT_EQ(text.attributesAt(15).link, QVariant("past"));
}

TEST_F(RichTextLabelTest, APictureArrivingLaterFillsItsPlaceWithoutANewLayout)
{
    auto l = add<RichTextLabel>(QRectF(0, 0, 200, 30));
    l->setFont(ui::Font::system(15));
    l->appendText("ab");
    auto picture = std::make_shared<ui::ImageView>(QRectF(0, 0, 21, 21));
    // The view has no image yet, so its place in the line must come from its own 21 by 21 size.
    l->appendView(picture);
    l->appendText("cd");
    const QSizeF before = l->sizeThatFits({ 200, 0 });
    EXPECT_GE(before.height(), 21);

    QImage red(21, 21, QImage::Format_ARGB32);
    red.fill(Qt::red);
    picture->setImage(ui::Image(red));
    const QImage shot = ui::snapshot(*l, 1);
    EXPECT_EQ(l->sizeThatFits({ 200, 0 }), before);
    int redPixels = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            redPixels += shot.pixelColor(x, y) == QColor(Qt::red);
    // Only pixels of exactly red count, so blended edges are lost; more than 220 of the 441 is
    // enough to show that the picture was drawn.
    EXPECT_GT(redPixels, 21 * 21 / 2);
}

// A layout made by another label of the same content (a cache's) draws this
// label's pictures, also after a change of links drops it.
TEST_F(RichTextLabelTest, ASharedLayoutDrawsTheLabelsOwnPicturesUntilTheContentChanges)
{
    auto build = [this](qreal y) {
        auto l = add<RichTextLabel>(QRectF(0, y, 200, 30));
        l->setFont(ui::Font::system(15));
        l->appendText("ab www.a.com");
        l->appendView(std::make_shared<ui::ImageView>(QRectF(0, 0, 21, 21)));
        return l;
    };
    auto maker = build(0);
    // The layout comes from a label whose picture never gets an image, so red in another label can
    // only be that label's own. It is shared as const, and neither label can change it through
    // this pointer.
    auto layout = std::make_shared<const ui::TextLayout>(maker->layoutForWidth(200));
    QImage red(21, 21, QImage::Format_ARGB32);
    red.fill(Qt::red);
    auto redPixels = [](RichTextLabel &l) {
        const QImage shot = ui::snapshot(l, 1);
        int count = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                count += shot.pixelColor(x, y) == QColor(Qt::red);
        return count;
    };
    // Both rounds expect the same picture and link. In the second, the new link colour drops the
    // shared layout, and the label must lay out its own content without losing them.
    for (bool dropAfterwards : { false, true }) {
        SCOPED_TRACE(dropAfterwards ? "dropped by a new link colour" : "shared");
        // The shared layout fits because this label has the same text, font, picture size and
        // width as the maker.
        auto l = build(40);
        l->setSharedLayout(layout);
        EXPECT_TRUE(l->hasSharedLayout());
        EXPECT_EQ(l->sizeThatFits({ 200, 0 }), layout->size());
        l->inlineViews().front()->setImage(ui::Image(red));
        if (dropAfterwards) {
            l->setLinkColor(Qt::blue);
            EXPECT_FALSE(l->hasSharedLayout());
        }
        EXPECT_GT(redPixels(*l), 21 * 21 / 2);
        EXPECT_EQ(redPixels(*maker), 0) << "the maker's own picture is still empty";
        // 40 points in is past "ab " and inside the link, so finding a link by position has to
        // work with the shared layout and with the label's own.
        EXPECT_TRUE(
            l->linkAt(l->textRectForBounds(l->bounds(), 0).topLeft() + QPointF(40, 8)).has_value());
    }
}

TEST_F(RichTextLabelTest, LineLimitTruncatesAndMeasuresWhatItDraws)
{
    auto l = add<RichTextLabel>(QRectF(0, 0, 80, 100));
    l->setFont(ui::Font::system(15));
    l->setNumberOfLines(2);
    l->appendText(QStringLiteral("一段很长很长的文字一定会超过两行的宽度而被截断"));
    // The limit is already set when the label is measured, so the height is that of two lines.
    // With the frame set to this size, the layout used for drawing must come out equal to it;
    // measuring the full text would leave empty space below.
    l->setFrame(QRectF(QPointF(), l->sizeThatFits({ 80, 0 })));
    EXPECT_EQ(l->currentLayout().lineCount(), 2);
    EXPECT_TRUE(l->currentLayout().isTruncated());
    EXPECT_EQ(l->currentLayout().size(), l->bounds().size());
}

} // namespace
