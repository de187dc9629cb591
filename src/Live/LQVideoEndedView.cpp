/*
 * Shows a viewer that a live is over and reports every button through one callback as a tag. All
 * the buttons come from addButton, which tags them, attaches the shared handler and adds them as
 * subviews, where buttonWithTag finds them again. The constructor leaves a presentable screen with
 * a zero count and the not-followed title. updateViewWithDataDict later replaces count, name,
 * pictures and follow state. The view changes no follow state on a tap; its owner does so through
 * updateLikeBtnWithIsLike.
 */
#include "LQVideoEndedView.h"

#include "Button.h"
#include "Check.h"
#include "Conversions.h"
#include "Font.h"
#include "ImageView.h"
#include "LQImageViewWebImage.h"
#include "LQLiveEndStyle.h"
#include "LQLiveSheetStyle.h"
#include "LQNameLevelView.h"
#include "LQRichTextMarkup.h"
#include "LQUserHeaderView.h"
#include "Label.h"

namespace
{
constexpr qreal kHeadSidePt = 90;
using LQLiveSheetStyle::kShareSidePt;
constexpr qreal kEndShareGapPt = 22;

struct ShareButtonSpec {
    int tag;
    const char *image;
};
// Table order is screen order: the constructor appends the buttons in this sequence and
// layoutSubviews places them from left to right.
constexpr ShareButtonSpec kShareButtons[] = {
    { LQVideoEndedView::QQ, "Share_Live_QQ" },
    { LQVideoEndedView::Wechat, "Share_Live_Wechat" },
    { LQVideoEndedView::Circle, "Share_Live_Circle" },
    { LQVideoEndedView::Weibo, "Share_Live_Weibo" },
};
} // namespace

LQVideoEndedView::LQVideoEndedView(const QRectF &frame)
    : ui::View(frame)
    , m_bgHeaderImageView(std::make_shared<ui::ImageView>())
    , m_dimView(std::make_shared<ui::View>())
    , m_titleLabel(std::make_shared<ui::Label>())
    , m_userHeaderView(std::make_shared<LQUserHeaderView>())
    , m_nameLevelView(std::make_shared<LQNameLevelView>())
    , m_onlookersLabel(std::make_shared<ui::Label>())
    , m_shareLabel(std::make_shared<ui::Label>())
{
    setBackgroundColor(Qt::black);
    m_bgHeaderImageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    m_bgHeaderImageView->setClipsToBounds(true);
    addSubview(m_bgHeaderImageView);
    m_dimView->setBackgroundColor(LQLiveEndStyle::kDim);
    addSubview(m_dimView);
    LQLiveEndStyle::styleTitle(*m_titleLabel, QStringLiteral("直播已结束"));
    addSubview(m_titleLabel);
    addSubview(m_userHeaderView);
    m_nameLevelView->setAlignment(LQNameLevelView::Center);
    addSubview(m_nameLevelView);
    m_onlookersLabel->setFont(ui::Font::system(14));
    m_onlookersLabel->setTextColor(QColor(255, 255, 255, 190));
    m_onlookersLabel->setTextAlignment(Qt::AlignCenter);
    addSubview(m_onlookersLabel);
    LQLiveEndStyle::styleCaption(*m_shareLabel, QStringLiteral("分享给好友"));
    addSubview(m_shareLabel);
    for (const ShareButtonSpec &spec : kShareButtons) {
        auto button = addButton(spec.tag);
        button->setImage(ui::Image::named(QString::fromLatin1(spec.image)));
        m_shareButtons.push_back(button);
    }
    m_likeButton = addButton(Follow);
    // The title is left empty here because the next call sets it, which keeps the two follow texts
    // in one place.
    LQLiveEndStyle::styleWideButton(*m_likeButton, QString());
    updateLikeBtnWithIsLike(false);
    m_closeButton = addButton(Close);
    m_closeButton->setTitle(QStringLiteral("返回首页"));
    m_closeButton->setTitleColor(Qt::white);
    m_closeButton->setBorderColor(Qt::white);
    m_closeButton->setBorderWidth(1);
    m_closeButton->setCornerRadius(LQLiveEndStyle::kWideButtonHeightPt / 2);
    // With no count given the markup reads 0, so the line is not blank before the first update.
    m_onlookersLabel->setAttributedText(
        *LQRichTextMarkup::richColorTextWithSting(onlookersMarkup({})));
}

std::shared_ptr<ui::Button> LQVideoEndedView::addButton(int tag)
{
    auto button = ui::Button::create();
    button->setTag(tag);
    // Reads the tag from the tapped control instead of capturing it, so a tag changed later is the
    // one reported.
    button->addTarget(ui::Control::TouchUpInside, [this](ui::Control &control) {
        if (clickBlock)
            clickBlock(control.tag());
    });
    addSubview(button);
    return button;
}

// Searches direct subviews and skips those that are not buttons. The result is null for a tag no
// button carries, such as OfficialClose, and the view keeps ownership of what it returns.
ui::Button *LQVideoEndedView::buttonWithTag(int tag) const
{
    for (const auto &view : subviews())
        if (auto *button = dynamic_cast<ui::Button *>(view.get()); button && button->tag() == tag)
            return button;
    return nullptr;
}

QString LQVideoEndedView::onlookersMarkup(const QVariant &looknum)
{
    // The count comes as a number or as its text.
    QString count
        = Check::isNullWithObject(looknum) ? QString() : Conversions::stringWithObject(looknum);
    // A null may already have been turned into text, in ASCII or full-width brackets. Those forms
    // count as missing, so viewers see 0 and not the word null.
    if (count.isEmpty() || count == QLatin1String("(null)") || count == QStringLiteral("（null）"))
        count = QStringLiteral("0");
    return QStringLiteral("[color=#FFFFFF]%1[/color] 真人围观").arg(count);
}

void LQVideoEndedView::updateViewWithDataDict(const QVariantMap &dict, bool islike)
{
    // Returns before the follow button is touched, so islike is ignored too when the dictionary is
    // empty.
    if (dict.isEmpty())
        return;
    // If the markup yields no text, the label keeps its previous count.
    if (const auto text = LQRichTextMarkup::richColorTextWithSting(
            onlookersMarkup(dict.value(QStringLiteral("looknum")))))
        m_onlookersLabel->setAttributedText(*text);
    m_nameLevelView->setDataWithName(
        dict.value(QStringLiteral("nickname")).toString(), QStringLiteral("0"), false, Qt::white);
    const QString face = dict.value(QStringLiteral("face")).toString();
    m_userHeaderView->setHeaderImageWithHeaderUrl(
        face, ui::Image::named(QStringLiteral("icon_head_default")));
    LQImageViewWebImage::setBluredWebImageSubURLString(
        *m_bgHeaderImageView, face, ui::Image::named(QStringLiteral("icon_vevozev_default")));
    updateLikeBtnWithIsLike(islike);
    setNeedsLayout();
}

// Changes the title alone. The tag stays Follow, so a tap reports 5 in both states and the owner
// must know which one applies.
void LQVideoEndedView::updateLikeBtnWithIsLike(bool isLike)
{
    m_likeButton->setTitle(isLike ? QStringLiteral("已关注") : QStringLiteral("关注主播"));
}

void LQVideoEndedView::layoutSubviews()
{
    ui::View::layoutSubviews();
    const QRectF b = bounds();
    m_bgHeaderImageView->setFrame(b);
    m_dimView->setFrame(b);
    m_titleLabel->setFrame(QRectF(0, b.height() * 0.12, b.width(), 36));
    // At height 600 the head starts at 132 and, being 90 high, puts the name at 234 and the
    // onlookers at 262.
    const qreal headTop = b.height() * 0.22;
    m_userHeaderView->setFrame(
        QRectF((b.width() - kHeadSidePt) / 2, headTop, kHeadSidePt, kHeadSidePt));
    m_nameLevelView->setFrame(QRectF(20, headTop + kHeadSidePt + 12, b.width() - 40, 22));
    m_onlookersLabel->setFrame(QRectF(0, m_nameLevelView->frame().bottom() + 6, b.width(), 20));
    const qreal shareTop = b.height() * 0.56;
    m_shareLabel->setFrame(QRectF(0, shareTop, b.width(), 20));
    // Held as a real number so that an empty list gives n - 1 = -1 and not a huge unsigned value.
    const qreal n = qreal(m_shareButtons.size());
    // Four buttons have three gaps, 66 points in all. If a side were 50, the row would be 266 wide
    // and in a 400-wide view start at 67, with the second button at 139.
    const qreal rowWidth = n * kShareSidePt + (n - 1) * kEndShareGapPt;
    for (size_t i = 0; i < m_shareButtons.size(); ++i)
        m_shareButtons[i]->setFrame(
            QRectF((b.width() - rowWidth) / 2 + qreal(i) * (kShareSidePt + kEndShareGapPt),
                shareTop + 28, kShareSidePt, kShareSidePt));
    LQLiveEndStyle::placeWideButton(*m_likeButton, b, b.height() * 0.74);
    // Positioned from the follow button's frame, which therefore has to be set first.
    LQLiveEndStyle::placeWideButton(*m_closeButton, b, m_likeButton->frame().bottom() + 14);
}
