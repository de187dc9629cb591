/*
 * Fills and lays out a list row for one room from its anchor model. The constructor builds the
 * subviews once; setAnchor then writes the texts, colours and picture and asks for a layout, and
 * layoutSubviews measures the labels and stacks them beside the picture. Rows are reused, so
 * setAnchor sets each text and colour again whichever branch the model takes.
 */
#include "LQVevOzevHotTableViewCell.h"

#include "ImageView.h"
#include "LQImageViewWebImage.h"
#include "LQLiveAnimateImageView.h"
#include "LQTimeLabelFormatHelper.h"
#include "LQVevOzevStyle.h"
#include "Label.h"
#include "UserText.h"

namespace
{
constexpr qreal kRowMargin = 10;
constexpr qreal kRowLineGap = 6;
constexpr qreal kRowLiveSize[2] = { 45, 34 };
const QColor kRowSeparator(0xDD, 0xDD, 0xDD);
const QColor kRowLiveText(0xFF, 0x3B, 0x5C);

} // namespace

LQVevOzevHotTableViewCell::LQVevOzevHotTableViewCell(Style style, const QString &reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier)
{
    setBackgroundColor(Qt::white);
    m_roomPic = std::make_shared<ui::ImageView>();
    m_roomPic->setContentMode(ui::ContentMode::ScaleAspectFill);
    m_roomPic->setClipsToBounds(true);
    m_roomPic->setCornerRadius(4);
    m_anchorsName = LQVevOzevStyle::label(16, LQVevOzevStyle::kDefaultName);
    m_details = LQVevOzevStyle::label(12, LQVevOzevStyle::kGreyText);
    m_fans = LQVevOzevStyle::label(12, LQVevOzevStyle::kGreyText);
    m_textLastTime = LQVevOzevStyle::label(12, LQVevOzevStyle::kGreyText);
    m_lastTime = LQVevOzevStyle::label(12, LQVevOzevStyle::kGreyText);
    m_live = std::make_shared<LQLiveAnimateImageView>();
    m_seperator = std::make_shared<ui::View>();
    m_seperator->setBackgroundColor(kRowSeparator);
    for (const ui::View::Ptr &view : std::initializer_list<ui::View::Ptr> { m_roomPic,
             m_anchorsName, m_details, m_fans, m_textLastTime, m_lastTime, m_live, m_seperator })
        contentView().addSubview(view);
}

void LQVevOzevHotTableViewCell::setAnchor(const std::shared_ptr<LQVevOzevAnchorModel> &anchor)
{
    m_anchor = anchor;
    // A null anchor drops the held model but leaves the previous room's texts and picture on the
    // row.
    if (!anchor)
        return;
    LQImageViewWebImage::setWebImageWithSubURLString(
        *m_roomPic, anchor->faceimg, ui::Image::named(LQVevOzevStyle::kRoomPlaceholder));
    m_anchorsName->setText(
        anchor->nickname.isEmpty() ? QStringLiteral(" ") : ui::UserText::name(anchor->nickname));
    // A level without a table entry must not keep the previous room's colour.
    m_anchorsName->setTextColor(LQVevOzevStyle::nameColor(anchor->level));
    // Sex "0" reads as 美女; any other value, an empty one included, reads as 帅哥.
    QStringList details { anchor->sex == QLatin1String("0") ? QStringLiteral("美女")
                                                            : QStringLiteral("帅哥") };
    // Missing parts stay out of the list, so the join leaves no stray gaps: sex "0", age "22" and
    // no city give "美女  22岁".
    if (!anchor->age.isEmpty() && anchor->age != QLatin1String("0"))
        details << anchor->age + QStringLiteral("岁");
    if (!anchor->city.isEmpty())
        details << anchor->city;
    m_details->setText(details.join(QStringLiteral("  ")));
    m_fans->setText(
        QStringLiteral("粉丝 ") + (anchor->like.isEmpty() ? QStringLiteral("0") : anchor->like));
    // Live needs a value that parses to 1; toInt turns empty or non-numeric text into 0.
    const bool live = anchor->haveMC.toInt() == 1;
    // Without a timestamp the date stays empty, and that is what selects "没有直播" below.
    const QString date = anchor->lastLiveTime.isEmpty()
        ? QString()
        : LQTimeLabelFormatHelper::getTimeLabelFormatWithTimestamp(
            anchor->lastLiveTime, QStringLiteral("yyyy.MM.dd"));
    m_live->setHidden(!live);
    m_textLastTime->setTextColor(live ? kRowLiveText : LQVevOzevStyle::kGreyText);
    if (live)
        m_textLastTime->setText(QStringLiteral("正在直播"));
    else if (date.isEmpty())
        m_textLastTime->setText(QStringLiteral("没有直播"));
    else
        m_textLastTime->setText(QStringLiteral("上次直播"));
    // The date is blanked while live, so a reused row shows no old date beside "正在直播".
    m_lastTime->setText(live ? QString() : date);
    setNeedsLayout();
}

void LQVevOzevHotTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const qreal w = bounds().width();
    const qreal h = bounds().height();
    // The picture is a square taken from the row height: a row 124 high gives a side of 104, and
    // the texts then start at x = 124.
    const qreal side = h - 2 * kRowMargin;
    m_roomPic->setFrame({ kRowMargin, kRowMargin, side, side });
    const qreal x = m_roomPic->frame().right() + kRowMargin;
    qreal y = kRowMargin + 4;
    for (ui::Label *l : { m_anchorsName.get(), m_details.get(), m_fans.get() }) {
        l->sizeToFit();
        // The width is capped so that long texts end before the live mark's column: 375 wide with
        // x = 124 leaves 375 - 124 - 45 - 10 = 196.
        l->setFrame({ x, y, std::min(l->frame().width(), w - x - kRowLiveSize[0] - kRowMargin),
            l->frame().height() });
        y = l->frame().bottom() + kRowLineGap;
    }
    // After the loop y is the line below the followers; the live text and the date share it.
    m_textLastTime->sizeToFit();
    m_textLastTime->setFrame(
        { x, y, m_textLastTime->frame().width(), m_textLastTime->frame().height() });
    m_lastTime->sizeToFit();
    m_lastTime->setFrame({ m_textLastTime->frame().right() + 6, y, m_lastTime->frame().width(),
        m_lastTime->frame().height() });
    m_live->setFrame(
        { w - kRowLiveSize[0] - kRowMargin, kRowMargin, kRowLiveSize[0], kRowLiveSize[1] });
    // Inset at the left only: the line starts at 10 and runs to the right edge.
    m_seperator->setFrame({ kRowMargin, h - 0.5, w - kRowMargin, 0.5 });
}
