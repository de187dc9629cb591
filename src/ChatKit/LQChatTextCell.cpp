/*
 * Shows a text message in a bubble, with emotion pictures inside the line and, in a room, a
 * leading mention. A set-up call styles the label for its side, splits the text into pieces,
 * appends them to the label and takes the layout from a shared cache; layoutSubviews then builds
 * the bubble around the measured size. sizeForMessage runs the same splitting and layout without a
 * cell. Long presses, link taps and taps on the failure mark are handled here, the last two
 * through the delegate.
 */
#include "LQChatTextCell.h"

#include "EditMenu.h"
#include "Font.h"
#include "LQButton.h"
#include "LQCacheDataShare.h"
#include "LQChatStyle.h"
#include "LQChatTextLayoutCache.h"
#include "LQExpressionDataModel.h"
#include "LQImageViewWebImage.h"
#include "LongPressGestureRecognizer.h"
#include "Pasteboard.h"
#include "Screen.h"
#include "UserText.h"

#include <QRegularExpression>

namespace
{
constexpr qreal kTextCellFontSize = 15;
constexpr qreal kWidthInset = 50;
constexpr qreal kBubblePadW = 15;
constexpr qreal kBubblePadH = 10;
constexpr qreal kLabelX = 8;
constexpr qreal kOwnRightMargin = 15;
constexpr qreal kLabelBelowCentre = 2;
constexpr qreal kRoomWidthShare = 0.77;
} // namespace

// Null means that no entry has the name, and arrayForString relies on that, so a found entry with
// a null key hands back a non-null string instead. The first match wins.
QString LQChatTextCell::emotionKeyFor(const QString &name)
{
    for (const auto &item : LQCacheDataShare::shareStore()->expressionModelArray()) {
        const auto entry = std::dynamic_pointer_cast<LQExpressionDataModel>(item);
        if (entry && entry->epname == name)
            return entry->reskey.isNull() ? QString("") : entry->reskey;
    }
    return {};
}

// Cuts at bracketed runs of characters from U+2E80 to U+9FFF, so "[abc]" stays plain text.
// "hi[微笑]!" gives "hi", the emotion and "!"; if the name is unknown, the token stays as text with
// its brackets. A token at the start, or right after another, has an empty text piece before it.
std::vector<LQChatTextCell::Piece> LQChatTextCell::arrayForString(
    const QString &text, const QString &mention)
{
    static const QRegularExpression token(QStringLiteral("(\\[[\\x{2E80}-\\x{9FFF}]+\\])"),
        QRegularExpression::CaseInsensitiveOption);
    std::vector<Piece> pieces;
    if (!mention.isEmpty())
        pieces.push_back({ mention, {}, true });
    qsizetype cursor = 0;
    auto it = token.globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        pieces.push_back({ text.mid(cursor, match.capturedStart() - cursor), {} });
        const QString name = match.captured(1).mid(1, match.capturedLength(1) - 2);
        const QString key = emotionKeyFor(name);
        if (key.isNull())
            pieces.push_back({ match.captured(1), {} });
        else
            pieces.push_back({ {}, key });
        cursor = match.capturedEnd();
    }
    if (cursor < text.size())
        pieces.push_back({ text.mid(cursor), {} });
    return pieces;
}

LQChatTextCell::LQChatTextCell(const QString &reuseIdentifier)
    : LQChatBaseCell(reuseIdentifier)
{
    m_background = std::make_shared<ui::View>();
    m_label = makeLabel();
    m_label->onLinkTapped = [this](const QVariant &data) { linkTapped(data); };
    m_background->addSubview(m_label);
    contentView().addSubview(m_background);
    m_background->addGestureRecognizer(
        std::make_shared<ui::LongPressGestureRecognizer>([this](ui::GestureRecognizer &press) {
            // The recognizer can report further states of the same press; only its start opens the
            // menu.
            if (press.state() != ui::GestureRecognizer::State::Began)
                return;
            ui::EditMenu::shared().showCopy(
                contentView(), m_background->frame(), [this] { copy(); });
        }));
}

qreal LQChatTextCell::widestLabel(bool roomChat)
{
    const qreal screen = ui::Screen::main().bounds().width();
    return roomChat ? screen * kRoomWidthShare : screen - kWidthInset;
}

QString LQChatTextCell::layoutKey(const std::vector<Piece> &pieces, int side, bool roomChat)
{
    // By the pieces, so a changed emotion catalogue lays the text out anew;
    // a mention is coloured, so it is marked apart from the same plain text.
    QString text;
    // The closing null character keeps an emotion key or a mention apart from the text behind it:
    // key "ab" before "c" must not read like key "abc".
    for (const Piece &piece : pieces) {
        if (piece.isEmotion())
            text += QChar(QChar::ObjectReplacementCharacter) + piece.emotionKey + QChar(0);
        else if (piece.mention)
            text += QChar(1) + piece.text + QChar(0);
        else
            text += piece.text;
    }
    return LQChatTextLayoutCache::keyFor(text, side, widestLabel(roomChat));
}

// Empty, and so without a mention piece, outside rooms and for a line whose toUid is empty or "0".
QString LQChatTextCell::mention() const
{
    if (!isBarChat || !barChatModel || barChatModel->toUid.isEmpty()
        || barChatModel->toUid == QLatin1String("0"))
        return {};
    return QLatin1Char('@') + ui::UserText::name(barChatModel->toNickName);
}

std::shared_ptr<ui::RichTextLabel> LQChatTextCell::makeLabel()
{
    auto label = std::make_shared<ui::RichTextLabel>();
    label->setFont(ui::Font::system(kTextCellFontSize));
    label->setNumberOfLines(0);
    label->setLineBreakMode(ui::LineBreakMode::CharWrap);
    return label;
}

void LQChatTextCell::styleLabel(ui::RichTextLabel &label, int side)
{
    label.setTextColor(side == 1 ? QColor(Qt::white) : QColor(Qt::black));
    label.setLinkColor(side == 1 ? LQChatStyle::kOwnLink : LQChatStyle::kPeerLink);
}

// The label must already be styled for the side that goes into the key. When only measuring, a
// kept layout is returned before the label is touched; when showing, the label is always refilled,
// as it needs its own picture views. Pictures that aren't loaded still take up their kEmotionSize
// square, so both ways measure alike.
LQChatTextLayoutCache::Layout LQChatTextCell::layoutOf(ui::RichTextLabel &label,
    const std::vector<Piece> &pieces, int side, bool roomChat, bool loadPictures)
{
    const qreal widest = widestLabel(roomChat);
    const QString key = layoutKey(pieces, side, roomChat);
    if (!loadPictures) {
        if (auto found = LQChatTextLayoutCache::shared().find(key))
            return found;
    }
    label.setContentText(QString());
    for (const Piece &piece : pieces) {
        if (piece.mention) {
            ui::TextAttributes dark;
            dark.foregroundColor = LQChatStyle::kDarkText;
            dark.font = ui::Font::system(kTextCellFontSize);
            label.appendAttributedText(ui::AttributedString(piece.text, dark));
            continue;
        }
        if (!piece.isEmotion()) {
            label.appendText(piece.text);
            continue;
        }
        auto picture = std::make_shared<ui::ImageView>(QRectF(0, 0, kEmotionSize, kEmotionSize));
        picture->setContentMode(ui::ContentMode::ScaleAspectFit);
        // Arrives later and fills its place in the line.
        if (loadPictures)
            LQImageViewWebImage::setWebImageWithSubURLString(
                *picture, piece.emotionKey, ui::Image(), 0);
        label.appendView(std::move(picture));
    }
    return LQChatTextLayoutCache::shared().layoutFor(
        key, [&label, widest] { return label.layoutForWidth(widest); });
}

void LQChatTextCell::setupString(const QString &text)
{
    m_label->setSharedLayout(
        layoutOf(*m_label, arrayForString(text, mention()), side, isBarChat, true));
    m_labelSize = m_label->sizeThatFits(QSizeF(widestLabel(isBarChat), 0));
}

QSizeF LQChatTextCell::sizeForMessage(const QString &text, int side, bool roomChat)
{
    // A label styled as the cell's lays the text out; the cell that shows it
    // finds the layout kept.
    const auto label = makeLabel();
    styleLabel(*label, side);
    return layoutOf(*label, arrayForString(text), side, roomChat, false)->size();
}

void LQChatTextCell::styleForSide()
{
    styleLabel(*m_label, side);
    m_background->setBackgroundColor(
        side == 1 && !isBarChat ? LQChatStyle::kOwnBubble : LQChatStyle::kPeerBubble);
}

// The order matters: side and currentString are read after the base call, the layout needs the
// size setupString measures, and the failure mark is placed against the finished bubble. A null
// model counts as not failed.
void LQChatTextCell::setupCellWithSingleChatModel(std::shared_ptr<LQSingleChatMessageModel> model)
{
    LQChatBaseCell::setupCellWithSingleChatModel(std::move(model));
    styleForSide();
    setupString(currentString);
    layoutSubviews();
    setIsFail(singelChatModel && singelChatModel->isFail == QLatin1String("1"));
}

void LQChatTextCell::setupCellWithBarChatModel(std::shared_ptr<RoomChatModel> model)
{
    LQChatBaseCell::setupCellWithBarChatModel(std::move(model));
    styleForSide();
    setupString(currentString);
    layoutSubviews();
    placeFailMark();
}

// A 100 by 18 label gets a 115 by 28 bubble. On the right of a 320 wide cell it starts at 320 - 15
// - 115 = 190, and in a 60 high row at y 16; a bubble too tall to centre stops at the row margin.
// The label lies at (8, 7), 2 below its centred place. A room uses a fixed origin.
void LQChatTextCell::layoutSubviews()
{
    LQChatBaseCell::layoutSubviews();
    const QSizeF bubble(m_labelSize.width() + kBubblePadW, m_labelSize.height() + kBubblePadH);
    const qreal cellWidth = bounds().width();
    const bool right = side == 1 && !isBarChat;
    const qreal x = right ? cellWidth - kOwnRightMargin - bubble.width() : LQChatStyle::kRowMargin;
    const qreal y = (contentView().bounds().height() - bubble.height()) / 2;
    const QPointF origin
        = isBarChat ? kRoomBubbleOrigin : QPointF(x, std::max<qreal>(LQChatStyle::kRowMargin, y));
    m_background->setFrame(QRectF(origin, bubble));
    m_label->setFrame(
        QRectF(QPointF(kLabelX, (bubble.height() - m_labelSize.height()) / 2 + kLabelBelowCentre),
            m_labelSize));
    // Built from the bubble's bounds, so the frame has to be set first.
    m_background->setMaskPath(
        chatBackgroundPath(m_background->bounds(), LQChatStyle::kBubbleRadius, side));
    placeFailMark();
}

void LQChatTextCell::setIsFail(bool fail)
{
    LQChatBaseCell::setIsFail(fail);
    placeFailMark();
}

// Puts the mark 5 outside the bubble, level with its bottom: on the left of an own message in a
// chat, else on the right. It reads the bubble's frame, so each layout pass calls it again.
void LQChatTextCell::placeFailMark()
{
    if (!hasFailMark())
        return;
    const QRectF bubble = m_background->frame();
    const qreal x = side == 1 && !isBarChat ? bubble.x() - kFailMarkSize - 5 : bubble.right() + 5;
    failedTip().setFrame(QRectF(x, bubble.bottom() - kFailMarkSize, kFailMarkSize, kFailMarkSize));
}

void LQChatTextCell::onClickFailTipButton()
{
    LQChatBaseCell::onClickFailTipButton();
    if (!delegate)
        return;
    // No answer from the delegate leaves the mark as it is.
    if (const auto keep = delegate->cellDidClickTextIsFailBtn(*this))
        setIsFail(*keep);
}

// Copies the message's own text, with emotions as their bracketed names and without the mention.
// With no text the pasteboard keeps what it holds.
void LQChatTextCell::copy()
{
    if (!currentString.isEmpty())
        ui::Pasteboard::general().setString(currentString);
}

void LQChatTextCell::linkTapped(const QVariant &data)
{
    QString text = data.typeId() == QMetaType::QUrl ? data.toUrl().toString() : data.toString();
    if (text.isEmpty() || !delegate)
        return;
    // Without a scheme QUrl would read a bare host name as a relative path.
    if (!text.startsWith(QLatin1String("http://")) && !text.startsWith(QLatin1String("https://")))
        text.prepend(QLatin1String("http://"));
    delegate->didSelectLinkWithURL(*this, QUrl(text));
}
