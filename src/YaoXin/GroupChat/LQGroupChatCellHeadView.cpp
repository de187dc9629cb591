/*
 * Shows a nickname with a level badge beside it. setupHeadViewWithNickname fills both parts and
 * fits the label to its text, and layoutSubviews places the badge from the label's resulting
 * width.
 */
#include "LQGroupChatCellHeadView.h"

#include "Font.h"
#include "ImageView.h"
#include "LQCacheDataShare.h"
#include "LQImageViewWebImage.h"
#include "LQLevelDataModel.h"
#include "Label.h"
#include "Log.h"
#include "UserText.h"

namespace
{
constexpr qreal kHeadNicknameFontPt = 12;
} // namespace

LQGroupChatCellHeadView::LQGroupChatCellHeadView(const QRectF &frame)
    : ui::View(frame)
{
    initNicknameButton();
    initLevelImageView();
}

void LQGroupChatCellHeadView::initNicknameButton()
{
    m_nicknameLabel = std::make_shared<ui::Label>(QRectF(0, 0, kNicknameWidth, frame().height()));
    m_nicknameLabel->setFont(ui::Font::system(kHeadNicknameFontPt));
    m_nicknameLabel->setTextColor(Qt::black);
    m_nicknameLabel->setUserInteractionEnabled(false);
    addSubview(m_nicknameLabel);
}

void LQGroupChatCellHeadView::initLevelImageView()
{
    m_levelImageView = std::make_shared<ui::ImageView>(QRectF(0, 0, kBadgeSide, kBadgeSide));
    m_levelImageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    addSubview(m_levelImageView);
}

void LQGroupChatCellHeadView::setupHeadViewWithNickname(
    const QString &nickname, const QString &level)
{
    // Everything is cleared first so that a strip used again doesn't keep the previous sender's
    // name or badge when the new nickname is empty or the level has no entry.
    m_nicknameLabel->setText({});
    m_levelImageView->setImage({});
    m_levelIconKey.clear();
    if (nickname.isEmpty()) {
        LQLog(QStringLiteral("设置 HeadView 失败，nickname 为空"));
        return;
    }
    m_nicknameLabel->setText(ui::UserText::name(nickname));
    // toLongLong gives 0 for text that isn't a number, so "abc", "0" and "-1" all go without a
    // badge. The table is searched with the text itself, not with the number.
    if (!level.isEmpty() && level.toLongLong() > 0) {
        const auto &levels = LQCacheDataShare::shareStore()->levelModelDict();
        const auto entry = std::dynamic_pointer_cast<LQLevelDataModel>(levels.value(level));
        if (entry) {
            m_levelIconKey = entry->icon;
            LQImageViewWebImage::setWebImageWithSubURLString(
                *m_levelImageView, entry->icon, ui::Image(), 0);
        }
    }
    const QSizeF fits = m_nicknameLabel->sizeThatFits({ width(), height() });
    m_nicknameLabel->setFrame({ m_nicknameLabel->x(), 0, fits.width(), height() });
    setNeedsLayout();
}

void LQGroupChatCellHeadView::layoutSubviews()
{
    ui::View::layoutSubviews();
    const qreal labelWidth = m_nicknameLabel->width();
    const qreal badgeY = (height() - kBadgeSide) / 2;
    // In a strip 365 wide with a label of 40, the right-hand case puts the label at 325 and the
    // badge at 325 - 3 - 15 = 307. The left-hand case puts them at 0 and 43.
    if (shouldShowOnRight) {
        const qreal labelX = width() - labelWidth;
        m_nicknameLabel->setX(labelX);
        m_nicknameLabel->setTextAlignment(Qt::AlignRight);
        m_levelImageView->setFrame(
            { labelX - kBadgeGap - kBadgeSide, badgeY, kBadgeSide, kBadgeSide });
        shouldShowOnRight = false;
        return;
    }
    m_nicknameLabel->setX(0);
    m_levelImageView->setFrame({ labelWidth + kBadgeGap, badgeY, kBadgeSide, kBadgeSide });
}
