#include "LQYaoXinCell.h"

#include "Button.h"
#include "Font.h"
#include "LQTimeLabelFormatHelper.h"
#include "LQUnreadBadge.h"
#include "LQYaoXinRowKind.h"
#include "LQYaoXinStyle.h"
#include "Label.h"

namespace
{
constexpr qreal kPreviewFontSize = 14;
constexpr qreal kTimeFontSize = 12;
constexpr qreal kBadgeFontSize = 11;
constexpr qreal kRightMargin = 10;
constexpr qreal kPreviewY = 40;
constexpr qreal kBadgeHeight = 18;
} // namespace

LQYaoXinCell::LQYaoXinCell(const QString &reuseIdentifier)
    : ui::TableViewCell(Style::Default, reuseIdentifier)
{
    setBackgroundColor(Qt::white);
    m_contentLabel = std::make_shared<ui::Label>();
    m_contentLabel->setFont(ui::Font::system(kPreviewFontSize));
    m_contentLabel->setTextColor(LQYaoXinStyle::kPreviewText);
    m_timeLabel = std::make_shared<ui::Label>();
    m_timeLabel->setFont(ui::Font::system(kTimeFontSize));
    m_timeLabel->setTextColor(LQYaoXinStyle::kTimeText);
    m_timeLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_unreadCountBtn = std::make_shared<ui::Button>();
    m_unreadCountBtn->setTitleColor(Qt::white);
    m_unreadCountBtn->titleLabel()->setFont(ui::Font::system(kBadgeFontSize));
    m_unreadCountBtn->setUserInteractionEnabled(false);
    m_unreadCountBtn->setHidden(true);
    contentView().addSubview(m_contentLabel);
    contentView().addSubview(m_timeLabel);
    contentView().addSubview(m_unreadCountBtn);
}

void LQYaoXinCell::fillCommon(bool chatRow)
{
    m_contentLabel->setAttributedText(ui::AttributedString(QString()));
    m_contentLabel->setText(m_model->content);
    if (chatRow) {
        const QString draft = LQYaoXinRows::draftFor(m_model->uid);
        if (!draft.isEmpty()) {
            ui::TextAttributes mark;
            mark.font = m_contentLabel->font();
            mark.foregroundColor = LQYaoXinStyle::kDraftMark;
            ui::TextAttributes text = mark;
            text.foregroundColor = m_contentLabel->textColor();
            ui::AttributedString styled(LQYaoXinStyle::kDraftPrefix, mark);
            styled.append(draft, text);
            m_contentLabel->setAttributedText(styled);
        }
    }
    m_timeLabel->setText(LQTimeLabelFormatHelper::getTimeLabelFormatWithTimestamp(m_model->time));
    const LQUnreadBadge badge = LQUnreadBadge::forTotal(LQYaoXinRows::unreadValue(m_model->unread));
    m_unreadCountBtn->setHidden(badge.hidden);
    if (!badge.hidden) {
        m_unreadCountBtn->setBackgroundImage(ui::Image::named(badge.imageName));
        m_unreadCountBtn->setTitle(badge.title);
    }
    setNeedsLayout();
}

void LQYaoXinCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const qreal w = bounds().width();
    m_timeLabel->sizeToFit();
    const qreal timeWidth = m_timeLabel->frame().width();
    m_timeLabel->setFrame({ w - kRightMargin - timeWidth, kTitleY, timeWidth, kTitleHeight });
    const qreal badgeWidth = m_unreadCountBtn->currentBackgroundImage().size().width();
    m_unreadCountBtn->setFrame(
        { w - kRightMargin - badgeWidth, kPreviewY, badgeWidth, kBadgeHeight });
    m_contentLabel->setFrame(
        { kTextX, kPreviewY, w - kTextX - kRightMargin * 2 - badgeWidth, kBadgeHeight });
}
