/*
 * Shows a red-packet notice as one centred line on a rounded pill. Each setup picks the text,
 * finds where user names occur in it and passes both to showText, which colours the title and
 * sizes the pill and the button. Layout only centres them: sizes go through the bounds and
 * positions through the centre, so a new text never has to work out an origin.
 */
#include "LQChatRedPacketTipCell.h"

#include "Font.h"
#include "ImageView.h"
#include "LQButton.h"
#include "LQRedPacketStyle.h"
#include "Screen.h"

#include <QFontMetricsF>
#include <QHash>

namespace
{
constexpr qreal kTipHeight = 20;
// Both paddings are totals for the two sides together: the pill reaches 10 points past the text at
// each end, the button 5.
constexpr qreal kPillPadding = 20;
constexpr qreal kTextPadding = 10;
constexpr qreal kPillRadius = 10;
constexpr qsizetype kTipWidthCacheLimit = 512;
const QString kRoomNotice = QStringLiteral("红包消息");
constexpr int kRoomNoticeWithoutText = 5;
constexpr int kRoomNoticeNamingAll = 7;
// A room's line lies over the video, where white reads; a chat's lies on the
// white page, where the faint pill needs dark text.
const QColor kPageNoticeText(0x66, 0x66, 0x66);

// Where needle occurs in text: the first place, or every place.
QList<QPair<int, int>> tipCellOccurrences(const QString &text, const QString &needle, bool all)
{
    QList<QPair<int, int>> found;
    // indexOf finds an empty string at every position, so an empty name would give a list of
    // zero-length ranges.
    if (needle.isEmpty())
        return found;
    // The search goes on one character after the last hit, not after its end, so overlapping hits
    // count: "aa" in "aaa" is found at 0 and 1.
    for (qsizetype at = text.indexOf(needle); at >= 0; at = text.indexOf(needle, at + 1)) {
        found.append({ int(at), int(needle.size()) });
        if (!all)
            break;
    }
    return found;
}

} // namespace

LQChatRedPacketTipCell::LQChatRedPacketTipCell(const QString &reuseIdentifier)
    : LQChatBaseCell(reuseIdentifier)
{
    m_tipBackgroundView = std::make_shared<ui::View>();
    m_tipBackgroundView->setBackgroundColor(QColor(0, 0, 0, 26));
    m_tipBackgroundView->setCornerRadius(kPillRadius);
    m_tipBackgroundView->setClipsToBounds(true);
    m_redPacketMessageBtn = std::make_shared<ui::Button>();
    m_redPacketMessageBtn->titleLabel()->setFont(ui::Font::system(kFontSize));
    m_redPacketMessageBtn->setUserInteractionEnabled(false);
    contentView().addSubview(m_tipBackgroundView);
    contentView().addSubview(m_redPacketMessageBtn);
}

qreal LQChatRedPacketTipCell::textWidth(const QString &text)
{
    // The text alone is the key, which holds only while the font size is a constant. The table is
    // shared by all cells and has no lock, so calls belong on one thread.
    static QHash<QString, qreal> widths;
    if (const auto found = widths.constFind(text); found != widths.constEnd())
        return *found;
    // A full table is emptied rather than trimmed: the 513th different text clears the 512 before
    // it, and they are measured again when next shown.
    if (widths.size() >= kTipWidthCacheLimit)
        widths.clear();
    const qreal width = QFontMetricsF(ui::Font::system(kFontSize)).horizontalAdvance(text);
    widths.insert(text, width);
    return width;
}

void LQChatRedPacketTipCell::setupCellWithSingleChatModel(
    std::shared_ptr<LQSingleChatMessageModel> model)
{
    LQChatBaseCell::setupCellWithSingleChatModel(model);
    const QString text = model ? model->content : QString();
    const QString nickname = model ? model->nickname : QString();
    QList<QPair<int, int>> named = tipCellOccurrences(text, nickname, false);
    // The remark name is tried only when the nickname is empty or does not occur in the text.
    if (named.isEmpty() && model)
        named = tipCellOccurrences(text, model->markname, false);
    showText(text, named);
}

void LQChatRedPacketTipCell::setupCellWithBarChatModel(std::shared_ptr<RoomChatModel> model)
{
    LQChatBaseCell::setupCellWithBarChatModel(model);
    const int type = model ? model->typeValue() : 0;
    const QString text = type == kRoomNoticeWithoutText ? QString() : kRoomNotice;
    QList<QPair<int, int>> named
        = tipCellOccurrences(text, model ? model->gNickName : QString(), false);
    // This kind marks every place of the second name, on top of the first place of gNickName.
    // Ranges may overlap, since all of them get the same colour.
    if (type == kRoomNoticeNamingAll && model)
        named += tipCellOccurrences(text, model->nickname, true);
    showText(text, named);
}

void LQChatRedPacketTipCell::showText(const QString &text, const QList<QPair<int, int>> &ranges)
{
    const QColor ink = isBarChat ? QColor(Qt::white) : kPageNoticeText;
    const QColor named = isBarChat ? LQRedPacketStyle::kNamedGrey : LQRedPacketStyle::kInk;
    ui::AttributedString title(
        text, { .font = ui::Font::system(kFontSize), .foregroundColor = ink });
    // The whole text already has the plain ink; each range replaces only the colour of its part.
    for (const auto &[start, length] : ranges)
        title.addAttributes({ .foregroundColor = named }, start, length);
    m_redPacketMessageBtn->setAttributedTitle(title);
    const qreal rowWidth
        = bounds().width() > 0 ? bounds().width() : ui::Screen::main().bounds().width();
    // In a row 320 wide the text gets at most 290: a text measuring 350 is cut to 290, with a pill
    // of 310 and a button of 300, so the pill still fits the row.
    m_textWidth = std::min(textWidth(text), rowWidth - kSideRoom);
    m_tipBackgroundView->setBounds(QRectF(0, 0, m_textWidth + kPillPadding, kTipHeight));
    m_redPacketMessageBtn->setBounds(QRectF(0, 0, m_textWidth + kTextPadding, kTipHeight));
    // The new sizes need centring again, also when the row itself has not changed size.
    setNeedsLayout();
}

void LQChatRedPacketTipCell::layoutSubviews()
{
    LQChatBaseCell::layoutSubviews();
    // A room notice has neither face nor name; they are hidden after the base class's layout, so
    // that nothing done there shows them again.
    if (isBarChat) {
        portrait().setHidden(true);
        nameBtn().setHidden(true);
    }
    const QPointF centre = bounds().center();
    m_tipBackgroundView->setCenter(centre);
    m_redPacketMessageBtn->setCenter(centre);
}
