/*
 * Builds and fills one table row showing who took a share of a red packet. The constructor makes
 * the five child views once, with their fonts, colours and fixed texts. After that setRow changes
 * only their contents, and layoutSubviews places them from the cell's current size. setRow asks
 * for a new layout when it is done, so a reused cell gets both fresh data and fresh frames.
 */
#include "LQRedPacketDetailTableViewCell.h"

#include "Font.h"
#include "LQImageViewWebImage.h"
#include "LQRedPacketStyle.h"
#include "UserText.h"

namespace
{
// In a row 70 high, a face of 46 leaves 12 above and below, the same as kDetailMargin at the side.
constexpr qreal kDetailFace = 46;
constexpr qreal kDetailMargin = 12;
constexpr qreal kDetailAmountWidth = 110;
const QColor kDetailGrey(0x99, 0x99, 0x99);
const QColor kDetailBest(0xe9, 0x6a, 0x1f);
} // namespace

LQRedPacketDetailTableViewCell::LQRedPacketDetailTableViewCell(const QString &reuseIdentifier)
    : ui::TableViewCell(Style::Default, reuseIdentifier)
{
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Qt::transparent);
    m_portrait = std::make_shared<ui::ImageView>();
    m_portrait->setContentMode(ui::ContentMode::ScaleAspectFill);
    m_portrait->setBackgroundColor(QColor(0xee, 0xee, 0xee));
    m_nicknameLabel = std::make_shared<ui::Label>();
    m_nicknameLabel->setFont(ui::Font::system(15));
    m_nicknameLabel->setTextColor(LQRedPacketStyle::kInk);
    m_timeLabel = std::make_shared<ui::Label>();
    m_timeLabel->setFont(ui::Font::system(12));
    m_timeLabel->setTextColor(kDetailGrey);
    m_numberLabel = std::make_shared<ui::Label>();
    m_numberLabel->setFont(ui::Font::system(15));
    m_numberLabel->setTextColor(LQRedPacketStyle::kInk);
    m_numberLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_bestLabel = std::make_shared<ui::Label>();
    m_bestLabel->setFont(ui::Font::system(12));
    m_bestLabel->setTextColor(kDetailBest);
    m_bestLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The text is set once here; setRow only hides or shows the label.
    m_bestLabel->setText(QStringLiteral("手气最佳"));
    for (const ui::View::Ptr &child : std::initializer_list<ui::View::Ptr> {
             m_portrait, m_nicknameLabel, m_timeLabel, m_numberLabel, m_bestLabel })
        contentView().addSubview(child);
}

// Sets every child that varies between rows, so nothing of the row shown before survives when the
// table reuses the cell.
void LQRedPacketDetailTableViewCell::setRow(const Row &row)
{
    LQImageViewWebImage::setWebImageWithSubURLString(*m_portrait, row.face, ui::Image());
    m_nicknameLabel->setText(ui::UserText::name(row.nickname));
    m_timeLabel->setText(row.time);
    m_numberLabel->setText(QStringLiteral("%1 耀币").arg(row.amount));
    // Written for both outcomes: a reused cell may still show the mark from a best row.
    m_bestLabel->setHidden(!row.best);
    setNeedsLayout();
}

// Two columns of two lines, placed around the vertical middle. With a width of 375 and a height of
// 70, the texts start at x 70 and are 183 wide, and the amount column runs from 253 to 363. The
// upper line starts at y 13, the lower at 37.
void LQRedPacketDetailTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const qreal w = bounds().width();
    const qreal h = bounds().height();
    m_portrait->setFrame(QRectF(kDetailMargin, (h - kDetailFace) / 2, kDetailFace, kDetailFace));
    // Round at every layout, whatever size the row gives it.
    m_portrait->setCornerRadius(m_portrait->bounds().width() / 2);
    m_portrait->setClipsToBounds(true);
    const qreal textX = kDetailMargin * 2 + kDetailFace;
    // What the face, the amount column and the right margin leave over, so a long nickname cannot
    // run under the amount.
    const qreal textWidth = w - textX - kDetailAmountWidth - kDetailMargin;
    m_nicknameLabel->setFrame(QRectF(textX, h / 2 - 22, textWidth, 20));
    m_timeLabel->setFrame(QRectF(textX, h / 2 + 2, textWidth, 18));
    const qreal amountX = w - kDetailAmountWidth - kDetailMargin;
    m_numberLabel->setFrame(QRectF(amountX, h / 2 - 22, kDetailAmountWidth, 20));
    m_bestLabel->setFrame(QRectF(amountX, h / 2 + 2, kDetailAmountWidth, 18));
}
