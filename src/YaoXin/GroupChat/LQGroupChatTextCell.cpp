/*
 * Turns a message's content into runs of text and emotion keys, fills a label with them and sizes
 * the bubble round it. The model overload of setupCellWithModel drives this: the content is
 * wrapped as one run, split at the catalogue tokens, then appended piece by piece by the second
 * overload, which ends in updateFrame. Empty content travels through these steps as nullopt and
 * leaves the label blank. A long press on the bubble offers to copy the raw content.
 */
#include "LQGroupChatTextCell.h"

#include "EditMenu.h"
#include "Font.h"
#include "LQColor.h"
#include "LQGroupChatModel.h"
#include "LQImageViewWebImage.h"
#include "Log.h"
#include "LongPressGestureRecognizer.h"
#include "Pasteboard.h"
#include "Screen.h"

#include <QRegularExpression>

namespace
{
constexpr qreal kGroupTextWidthShare = 0.95;
constexpr qreal kGroupTextInset = 20;
constexpr qreal kGroupBubblePadW = 20;
constexpr qreal kGroupBubblePadH = 15;
const char *const kGroupBubbleHex = "#212223";

} // namespace

LQGroupChatTextCell::LQGroupChatTextCell(const QString &reuseIdentifier)
    : LQGroupChatBaseCell(reuseIdentifier)
{
    shouldDrawMaskLayer = true;
    setShouldShowHeadView(true);
    type = 0;
    initLable();
}

void LQGroupChatTextCell::initLable()
{
    m_messageLabel = std::make_shared<ui::RichTextLabel>(QRectF(kLabelX, kLabelY, 0, 0));
    m_messageLabel->setBackgroundColor(Qt::transparent);
    m_messageLabel->setFont(ui::Font::system(kTextFontPt));
    m_messageLabel->setNumberOfLines(0);
    // The bubble is near black: the text is light to be read on it.
    m_messageLabel->setTextColor(Qt::white);
    bgView().addSubview(m_messageLabel);
    // The recogniser lives on the bubble, inside this cell.
    bgView().addGestureRecognizer(
        std::make_shared<ui::LongPressGestureRecognizer>([this](ui::GestureRecognizer &press) {
            // A long press goes on reporting states after it begins; acting on Began alone opens
            // the menu once per press.
            if (press.state() == ui::GestureRecognizer::State::Began)
                actionLongPressMessageLabel();
        }));
}

void LQGroupChatTextCell::setupCellWithModel(const LQModelPtr &model)
{
    const auto message = std::dynamic_pointer_cast<LQGroupChatModel>(model);
    // The base class gets the model first because getMutableAttributedString reads it back through
    // model(), not through the cast pointer.
    LQGroupChatBaseCell::setupCellWithModel(model);
    if (!message)
        return;
    std::optional<RichText> text = getMutableAttributedString();
    recognizeEmotionStringFor(text);
    setupCellWithModel(message, text);
}

std::optional<LQGroupChatTextCell::RichText> LQGroupChatTextCell::getMutableAttributedString() const
{
    if (!model() || model()->content.isEmpty()) {
        LQLog(QStringLiteral("创建富文本失败，model 持有的内容为空"));
        return std::nullopt;
    }
    return RichText { { model()->content, {} } };
}

std::vector<LQGroupChatTextCell::EmotionMatch> LQGroupChatTextCell::emotionMatchesOf(
    const QString &text)
{
    // Matches brackets round one or more characters from U+2E80 to U+9FFF: "[微笑]" is a candidate,
    // "[ok]" and "[]" are not.
    static const QRegularExpression token(QStringLiteral("(\\[[\\x{2E80}-\\x{9FFF}]+\\])"),
        QRegularExpression::CaseInsensitiveOption);
    std::vector<EmotionMatch> matches;
    auto it = token.globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        // The catalogue is asked without the brackets: for the four characters of "[微笑]", mid(1,
        // 2) gives "微笑". A null key means the catalogue lacks it, and the run stays text.
        const QString key
            = LQChatTextCell::emotionKeyFor(match.captured(1).mid(1, match.capturedLength(1) - 2));
        if (!key.isNull())
            matches.push_back({ int(match.capturedStart(1)), int(match.capturedLength(1)), key });
    }
    std::reverse(matches.begin(), matches.end());
    return matches;
}

void LQGroupChatTextCell::recognizeEmotionStringFor(std::optional<RichText> &text)
{
    if (!text || text->empty()) {
        LQLog(QStringLiteral("表情识别失败，富文本为空"));
        return;
    }
    QString plain;
    for (const LQChatTextCell::Piece &piece : *text)
        plain += piece.text;
    // Each replacement cuts the tail after it off the remaining text.
    RichText result;
    // Here end marks where the unhandled text stops. If "[微笑]" is known, "你好[微笑]吧" has end 7 and a
    // match at 2 of length 4: "吧" goes in front, then the picture, end becomes 2, and "你好" is put
    // first after the loop. Neighbouring tokens give after == end, so no empty run lands between
    // them.
    qsizetype end = plain.size();
    for (const EmotionMatch &match : emotionMatchesOf(plain)) {
        const qsizetype after = match.start + match.length;
        if (after < end)
            result.insert(result.begin(), { plain.mid(after, end - after), {} });
        result.insert(result.begin(), { {}, match.reskey });
        end = match.start;
    }
    if (end > 0)
        result.insert(result.begin(), { plain.left(end), {} });
    *text = std::move(result);
}

void LQGroupChatTextCell::setupCellWithModel(
    const std::shared_ptr<LQGroupChatModel> &, const std::optional<RichText> &text)
{
    // The pieces below are appended, so the label is emptied first; otherwise a reused cell would
    // show the previous message too.
    m_messageLabel->setContentText({});
    if (!text) {
        LQLog(QStringLiteral("Text Cell 赋值失败，富文本为空"));
        return;
    }
    for (const LQChatTextCell::Piece &piece : *text) {
        if (!piece.isEmotion()) {
            m_messageLabel->appendText(piece.text);
            continue;
        }
        auto picture = std::make_shared<ui::ImageView>(QRectF(0, 0, kEmotionSide, kEmotionSide));
        picture->setContentMode(ui::ContentMode::ScaleAspectFit);
        LQImageViewWebImage::setWebImageWithSubURLString(
            *picture, piece.emotionKey, ui::Image(), 0);
        m_messageLabel->appendView(std::move(picture));
    }
    // Measures the label, so it has to follow the last append.
    updateFrame();
    bgView().setBackgroundColor(LQColor::colorWithHex(kGroupBubbleHex));
}

void LQGroupChatTextCell::updateFrame()
{
    // On a 375-point screen the text wraps at 375 * 0.95 - 20 = 336.25 points. The height of
    // 100000 below is in effect no limit.
    const qreal widest
        = ui::Screen::main().bounds().width() * kGroupTextWidthShare - kGroupTextInset;
    const QSizeF size = m_messageLabel->sizeThatFits({ widest, 100000 });
    m_messageLabel->setFrame({ kLabelX, kLabelY, size.width(), size.height() });
    // The padding is twice the label's offset, 2 * 10 across and 2 * 7.5 down, which centres the
    // label: text of 100 by 17 gets a bubble of 120 by 32.
    setupBGViewWithSize({ m_messageLabel->width() + kGroupBubblePadW,
        m_messageLabel->height() + kGroupBubblePadH });
    setNeedsLayout();
}

void LQGroupChatTextCell::copy()
{
    // Taken from the model, since the label holds pictures where the tokens were. Without a model
    // the pasteboard is left untouched.
    if (model())
        ui::Pasteboard::general().setString(model()->content);
}

void LQGroupChatTextCell::actionLongPressMessageLabel()
{
    ui::EditMenu::shared().showCopy(bgView(), m_messageLabel->frame(), [this] { copy(); });
}
