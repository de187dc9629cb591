/*
 * Checks a label that is handed a finished text layout and should draw with it for as long as it
 * suits the label's width. ownLayoutCount() shows when the label had to make a layout itself, and
 * snapshots show that both kinds draw alike. The last test does the same for a layout built on
 * another thread.
 */
#include "UiTestSupport.h"

#include "Font.h"
#include "LayoutLabel.h"
#include "Snapshot.h"

#include <thread>

using namespace uitest;

namespace
{

class LayoutLabelTest : public UiTest
{
};

ui::TextStyle layoutLabelStyle()
{
    return { .font = ui::Font::system(16),
        .color = Qt::white,
        .numberOfLines = 0,
        .lineBreakMode = ui::LineBreakMode::WordWrap };
}

TEST_F(LayoutLabelTest, KeepsTheGivenLayoutWhileItsWidthBreaksTheLinesAlike)
{
    const ui::AttributedString text(
        QStringLiteral("主播：今晚八点不见不散 see you at eight tonight"));
    auto given = std::make_shared<const ui::TextLayout>(text, layoutLabelStyle(), 200.0);
    auto label = add<ui::LayoutLabel>(QRectF(0, 0, given->size().width(), given->size().height()));
    label->setTextLayout(text, layoutLabelStyle(), given);

    // The layout was made for 200, and its size is that of its widest line. Widths between the two
    // break the lines alike. Below that the widest line no longer fits, and at 260 more text could
    // move up a line.
    struct Case {
        qreal width;
        bool keeps;
    } cases[] = { { given->size().width(), true }, { 200, true },
        { (given->size().width() + 200) / 2, true }, { given->size().width() - 20, false },
        { 260, false } };
    for (const Case &c : cases) {
        label->setTextLayout(text, layoutLabelStyle(), given);
        label->setFrame(QRectF(0, 0, c.width, given->size().height() * 2));
        // Taken after the frame is set, because the label makes its own layout when
        // currentLayout() asks for it.
        const int before = label->ownLayoutCount();
        EXPECT_EQ(label->currentLayout() == given, c.keeps) << "width " << c.width;
        EXPECT_EQ(label->ownLayoutCount() - before, c.keeps ? 0 : 1) << "width " << c.width;
        label->currentLayout();
        EXPECT_EQ(label->ownLayoutCount() - before, c.keeps ? 0 : 1)
            << "made once, width " << c.width;
    }

    label->setTextLayout(text, layoutLabelStyle(), given);
    label->setFrame(QRectF(0, 0, given->size().width(), given->size().height()));
    const QImage shown = ui::snapshot(*label, 2);
    label->setTextLayout(text, layoutLabelStyle(), nullptr);
    EXPECT_EQ(ui::snapshot(*label, 2), shown) << "the label's own layout draws the same";
    label->clear();
    EXPECT_EQ(label->currentLayout(), nullptr);
}

// A shadowed layout made on another thread (as the chat's worker makes its
// lines) draws the same pixels as one made on this thread.
TEST_F(LayoutLabelTest, AShadowedLayoutMadeOnAnotherThreadDrawsTheSame)
{
    ui::TextAttributes shadowed;
    shadowed.shadow = ui::TextShadow { QColor(0, 0, 0, 200), QPointF(1, 1), 3 };
    const ui::AttributedString text(QStringLiteral("观众3：666 shadowed"), shadowed);
    const auto drawn = [&](const std::shared_ptr<const ui::TextLayout> &layout) {
        auto label = add<ui::LayoutLabel>(QRectF(0, 0, 220, 40));
        // The label is as wide as both layouts were made for, so it keeps the one it is given.
        // With another width it could draw its own, and the comparison would be empty.
        label->setTextLayout(text, layoutLabelStyle(), layout);
        return ui::snapshot(*label, 2);
    };
    std::shared_ptr<const ui::TextLayout> fromWorker;
    // The join comes before fromWorker is read, so the two threads need no lock.
    std::thread([&] {
        fromWorker = std::make_shared<const ui::TextLayout>(text, layoutLabelStyle(), 220.0);
    }).join();
    const auto straight = std::make_shared<const ui::TextLayout>(text, layoutLabelStyle(), 220.0);
    EXPECT_EQ(drawn(fromWorker), drawn(straight));
}

} // namespace
