/*
 * Draws a strip of three equal tap targets with a count badge over the middle one. The constructor
 * creates and stacks the views; their frames come later, from layoutSubviews. A change
 * notification leads to applyCountSet, which reads the stored count into m_unhandleCount, dresses
 * the badge and asks for a new layout, where the same count decides the badge's width. Touches
 * swap the picture behind an entry, and a completed tap hands the entry's tag to the owner's
 * callback.
 */
#include "LQYaoYouTableHeaderView.h"

#include "Button.h"
#include "Font.h"
#include "ImageView.h"
#include "LQBadgeCounts.h"
#include "LQNotificationCenter.h"
#include "LQUnreadBadge.h"
#include "LQUserDefaultsStore.h"
#include "LQYaoYouStyle.h"
#include "Label.h"

namespace
{
constexpr qint64 kEllipseFrom = 100;
constexpr qreal kEllipseExtra = 2;
constexpr qreal kInset = 8;
constexpr qreal kIconSide = 30;
constexpr qreal kCaptionHeight = 16;
constexpr qreal kCaptionFont = 12;
constexpr qreal kBadgeFont = 11;
constexpr qreal kBadgeHeight = 18;
const QString kNormal = QStringLiteral("head_radius");
const QString kPressed = QStringLiteral("header_radius_gray");
} // namespace

// Maps a count to the badge's look without touching the view. 99 still gets the circle and no
// extra width, 100 gets "icon_ellipse" and 2 extra points, and 0 or a negative count returns the
// default Badge, which is hidden.
LQYaoYouTableHeaderView::Badge LQYaoYouTableHeaderView::badgeFor(qint64 count)
{
    if (count <= 0)
        return {};
    if (count < kEllipseFrom)
        return { false, LQUnreadBadge::kCircle, QString::number(count), 0 };
    return { false, QStringLiteral("icon_ellipse"), QString::number(count), kEllipseExtra };
}

LQYaoYouTableHeaderView::LQYaoYouTableHeaderView(const QRectF &frame)
    : ui::View(frame)
{
    m_headerView = std::make_shared<ui::View>();
    m_headerBgView = std::make_shared<ui::View>();
    m_yaoXinImageView = std::make_shared<ui::View>();
    // These plain backgrounds are added before the entries so that they lie beneath them.
    for (const auto &background : { m_headerView, m_headerBgView, m_yaoXinImageView }) {
        background->setBackgroundColor(LQYaoYouStyle::kHeaderBackground);
        addSubview(background);
    }
    setupEntry(1, QStringLiteral("yaoyou_header_add"), QStringLiteral("添加耀友"));
    setupEntry(2, QStringLiteral("yaoyou_header_apply"), QStringLiteral("耀友申请"));
    setupEntry(3, QStringLiteral("yaoyou_header_contact"), QStringLiteral("通讯录"));
    m_badgeButton = std::make_shared<ui::Button>();
    m_badgeButton->titleLabel()->setFont(ui::Font::system(kBadgeFont));
    m_badgeButton->setTitleColor(Qt::white);
    // The badge lies over the second entry, so it must not take touches meant for that entry's
    // button.
    m_badgeButton->setUserInteractionEnabled(false);
    m_badgeButton->setHidden(true);
    addSubview(m_badgeButton);
    LQNotificationCenter::addNotificationWithObserver(this,
        QStringLiteral("FriendRequestCountChanged"),
        [this](const LQNotification &) { applyCountSet(); });
    // The notification tells of later changes, so the count already stored is read once here.
    applyCountSet();
}

LQYaoYouTableHeaderView::~LQYaoYouTableHeaderView()
{
    // The observer's callback holds a bare this, so it has to be gone before the view is.
    LQNotificationCenter::removeNotificationWithObserver(this);
}

// Fills the slot tag - 1 and wires its touches. The tag must be 1 to 3: at() throws for the rest,
// since 0 turns into a huge index.
void LQYaoYouTableHeaderView::setupEntry(int tag, const QString &icon, const QString &caption)
{
    Entry &entry = m_entries.at(size_t(tag - 1));
    entry.background = std::make_shared<ui::ImageView>();
    entry.button = std::make_shared<ui::Button>();
    entry.button->setTag(tag);
    entry.button->setImage(ui::Image::named(icon));
    entry.button->setAdjustsImageWhenHighlighted(false);
    entry.caption = std::make_shared<ui::Label>();
    entry.caption->setText(caption);
    entry.caption->setFont(ui::Font::system(kCaptionFont));
    entry.caption->setTextColor(Qt::white);
    entry.caption->setTextAlignment(Qt::AlignCenter);
    // The caption is added after the button and covers its lower part, so it leaves touches alone.
    entry.caption->setUserInteractionEnabled(false);
    setEntryBackground(tag, kNormal);
    entry.button->addTarget(
        ui::Control::TouchDown, [this, tag](ui::Control &) { setEntryBackground(tag, kPressed); });
    // A press can end in several ways, and all four listed here must bring the normal picture
    // back, or the entry would stay grey. TouchUpInside also has the click handler below.
    entry.button->addTarget(ui::Control::TouchUpInside | ui::Control::TouchUpOutside
            | ui::Control::TouchCancel | ui::Control::TouchDragExit,
        [this, tag](ui::Control &) { setEntryBackground(tag, kNormal); });
    entry.button->addTarget(ui::Control::TouchUpInside, [this, tag](ui::Control &) {
        // An empty std::function throws when called, so a tap without a callback is dropped.
        if (headerClickBlock)
            headerClickBlock(tag);
    });
    addSubview(entry.background);
    addSubview(entry.button);
    addSubview(entry.caption);
}

void LQYaoYouTableHeaderView::setEntryBackground(int tag, const QString &name)
{
    if (tag < 1 || tag > int(m_entries.size()))
        return;
    Entry &entry = m_entries.at(size_t(tag - 1));
    entry.backgroundName = name;
    entry.background->setImage(ui::Image::named(name));
}

ui::Button *LQYaoYouTableHeaderView::entry(int tag) const
{
    return tag >= 1 && tag <= int(m_entries.size()) ? m_entries.at(size_t(tag - 1)).button.get()
                                                    : nullptr;
}

ui::ImageView *LQYaoYouTableHeaderView::entryBackground(int tag) const
{
    return tag >= 1 && tag <= int(m_entries.size()) ? m_entries.at(size_t(tag - 1)).background.get()
                                                    : nullptr;
}

QString LQYaoYouTableHeaderView::entryBackgroundName(int tag) const
{
    return tag >= 1 && tag <= int(m_entries.size()) ? m_entries.at(size_t(tag - 1)).backgroundName
                                                    : QString();
}

void LQYaoYouTableHeaderView::applyCountSet()
{
    const QString key = LQBadgeCounts::friendRequestCountKey(LQYaoYouStyle::signedInUid());
    // Text that is no number converts to 0, which hides the badge.
    m_unhandleCount = LQUserDefaultsStore::readUserDefaultsWithKey(key).toString().toLongLong();
    const Badge badge = badgeFor(m_unhandleCount);
    if (!badge.hidden) {
        m_badgeImageName = badge.imageName;
        m_badgeButton->setBackgroundImage(ui::Image::named(badge.imageName));
        m_badgeButton->setTitle(badge.title);
    }
    m_badgeButton->setHidden(badge.hidden);
    // The badge's width depends on its title, so a new count needs a new layout and not just a
    // redraw.
    setNeedsLayout();
    setNeedsDisplay();
}

void LQYaoYouTableHeaderView::layoutSubviews()
{
    ui::View::layoutSubviews();
    const QRectF box = bounds();
    m_headerView->setFrame(box);
    // The whole strip is covered by m_headerView; these two split it into an upper and a lower
    // half.
    m_headerBgView->setFrame(box.adjusted(0, 0, 0, -box.height() / 2));
    m_yaoXinImageView->setFrame(box.adjusted(0, box.height() / 2, 0, 0));
    const qreal width = box.width() / qreal(m_entries.size());
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const QRectF cell(width * qreal(i), 0, width, box.height());
        // With a strip of 360 by 80, a cell is 120 wide and the middle one starts at 120; its
        // inner box is x 128 to 232 and y 4 to 76. The caption then sits at y 56 to 72.
        const QRectF inner = cell.adjusted(kInset, kInset / 2, -kInset, -kInset / 2);
        m_entries[i].background->setFrame(inner);
        m_entries[i].button->setFrame(inner);
        m_entries[i].button->setImageEdgeInsets({ 0, 0, kCaptionHeight, 0 });
        m_entries[i].caption->setFrame(
            { inner.x(), inner.bottom() - kCaptionHeight - 4, inner.width(), kCaptionHeight });
    }
    // The badge fits its title, a little wider from three digits on.
    m_badgeButton->sizeToFit();
    QRectF badge = m_badgeButton->frame();
    badge.setHeight(kBadgeHeight);
    // The height is the least width, so a title fitted at 10 gives an 18 by 18 badge, while "120"
    // fitted at 24 gives 24 + 2 = 26.
    badge.setWidth(std::max(badge.width(), kBadgeHeight) + badgeFor(m_unhandleCount).extraWidth);
    // Index 1 is the entry with tag 2. Its frame was set in the loop above, so the badge must be
    // placed after it: for the 360 by 80 strip, left is 180 + 15 - 4 = 191 and top is 4 + 2 = 6.
    const QRectF apply = m_entries[1].background->frame();
    badge.moveTopLeft({ apply.center().x() + kIconSide / 2 - 4, apply.top() + 2 });
    m_badgeButton->setFrame(badge);
}
