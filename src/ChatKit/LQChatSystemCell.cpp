/*
 * Fills and lays out a chat row that shows small centred text on a rounded pill. Each set-up call
 * runs the base set-up, clears what a reused cell showed and lets tipType pick the text; a type
 * its switch doesn't handle leaves the row blank. The chosen label gets its text first and goes to
 * fit, which sizes label and pill and keeps the label in m_shown for layoutSubviews to centre.
 * Block notices use the rich label, as they can carry a tappable link; the other rows use the
 * plain one.
 */
#include "LQChatSystemCell.h"

#include "Font.h"
#include "LQButton.h"
#include "LQChatStyle.h"
#include "LQColor.h"
#include "LQTimeLabelFormatHelper.h"
#include "LQUserDefaultsStore.h"
#include "RunLoop.h"
#include "Screen.h"

namespace
{
constexpr qreal kFontSize = 10;
constexpr qreal kRowInset = 100;
constexpr qreal kGiftInset = 110;
// Added once to the measured text, not per side: pill and label share a centre, so about half
// falls on each side.
constexpr qreal kPillPadW = 20;
constexpr qreal kPillPadH = 7.5;
const QColor kPill(0, 0, 0, 26);
// A room's rows lie over the video, where white reads; a chat's lie on the
// white page, where the faint pill needs dark text (4.5 : 1 at least), and a
// gift notice's nickname stands apart darker still.
const QColor kRoomInk(Qt::white);
const QColor kPageInk(0x66, 0x66, 0x66);
const QColor kPageNickname = LQChatStyle::kDarkText;
const QString kCancelBlack = QStringLiteral("取消拉黑");
const QString kBlack = QStringLiteral("拉黑");
const QString kBuiltInRoomRule = QStringLiteral("请维护聊天秩序，勿传播低俗、引诱、暴露图片、敏感内"
                                                "容及广告等，违者将封停帐号。怕寂寞，来耀耀直播！");
const QString kNoMention = QStringLiteral("暂时没有@你的消息");
constexpr int kRuleLines = 3;

// The system's zone, made again only when its name changes: making one
// reads and parses its zone file, once for every time row shown.
const QTimeZone &timeRowZone()
{
    static QByteArray name;
    static QTimeZone zone;
    const QByteArray now = QTimeZone::systemTimeZoneId();
    // A default QTimeZone is invalid, so the first call always reads the zone; one that came out
    // invalid is read again on the next call.
    if (now != name || !zone.isValid()) {
        zone = QTimeZone::systemTimeZone();
        name = now;
    }
    return zone;
}

// Parses "3-7" into (3, 7), with spaces around either number allowed. A minus sign makes a third
// part, so "-1-5" is refused. The order isn't checked: "7-3" is returned as it is, and
// colouredRoomText drops it.
std::optional<std::pair<int, int>> readMark(const QString &mark)
{
    const QStringList ends = mark.split(QLatin1Char('-'));
    if (ends.size() != 2)
        return std::nullopt;
    bool startOk = false;
    bool endOk = false;
    const int start = ends[0].trimmed().toInt(&startOk);
    const int end = ends[1].trimmed().toInt(&endOk);
    if (!startOk || !endOk)
        return std::nullopt;
    return std::make_pair(start, end);
}
} // namespace

LQChatSystemCell::LQChatSystemCell(const QString &reuseIdentifier)
    : LQChatBaseCell(reuseIdentifier)
{
    m_background = std::make_shared<ui::View>();
    m_background->setBackgroundColor(kPill);
    m_background->setClipsToBounds(true);
    m_background->setCornerRadius(7.5);
    m_tipLabel = std::make_shared<ui::Label>();
    m_richLabel = std::make_shared<ui::RichTextLabel>();
    for (ui::Label *label : { static_cast<ui::Label *>(m_tipLabel.get()),
             static_cast<ui::Label *>(m_richLabel.get()) }) {
        label->setFont(ui::Font::system(kFontSize));
        label->setTextColor(kRoomInk);
        label->setTextAlignment(Qt::AlignCenter);
        label->setNumberOfLines(0);
    }
    m_richLabel->setLineBreakMode(ui::LineBreakMode::Clipping);
    m_richLabel->setDetectsLinks(false);
    m_richLabel->onLinkTapped = [this](const QVariant &data) {
        if (data.toString() == QLatin1String(kCancelBlackLink) && delegate)
            delegate->celldidClickCancleBlack(*this);
    };
    contentView().addSubview(m_background);
    contentView().addSubview(m_tipLabel);
    contentView().addSubview(m_richLabel);
}

// Compares calendar dates in the zone, not elapsed time: a message from 23:59 read at 00:01
// already counts as yesterday's.
QString LQChatSystemCell::timeRowText(qint64 timeMs, qint64 nowMs, const QTimeZone &zone)
{
    const QDateTime when = QDateTime::fromSecsSinceEpoch(timeMs / 1000, zone);
    const QDate today = QDateTime::fromMSecsSinceEpoch(nowMs, zone).date();
    const QDate yesterday = QDateTime::fromMSecsSinceEpoch(nowMs - 86'400'000, zone).date();
    if (when.date() == today)
        return when.toString(QStringLiteral("HH:mm"));
    if (when.date() == yesterday)
        return when.toString(QStringLiteral("昨天 HH:mm"));
    return when.toString(QStringLiteral("MM-dd HH:mm"));
}

// The second search starts one character after the first match, so overlaps count: "aa" in "aaa"
// is found twice and gets the fixed range. With own set, a three-letter nickname missing from a
// five-character text gives start 3 and length min(3, 5 - 3) = 2.
std::optional<std::pair<int, int>> LQChatSystemCell::giftNicknameRange(
    const QString &text, const QString &nickname, bool own)
{
    if (nickname.isEmpty())
        return std::nullopt;
    // The nickname is literal text, never a pattern.
    const qsizetype first = text.indexOf(nickname, 0, Qt::CaseInsensitive);
    const bool once = first >= 0 && text.indexOf(nickname, first + 1, Qt::CaseInsensitive) < 0;
    const int start = once ? int(first) : (own ? 3 : 0);
    const int length = std::min(int(nickname.size()), int(text.size()) - start);
    if (length <= 0)
        return std::nullopt;
    return std::make_pair(start, length);
}

// The label must have its text and line count before this call: only the label is measured, and
// the string argument goes unused. Text measured at 60 by 12 with extraWidth 1 gets a 61 by 13
// label on an 80 by 19.5 pill of radius 9.75.
void LQChatSystemCell::fit(ui::View &label, const QString &, qreal maxWidth, qreal extraWidth)
{
    const QSizeF need = label.sizeThatFits(QSizeF(maxWidth, 0));
    label.setFrame(QRectF(0, 0, need.width() + extraWidth, need.height() + 1));
    m_background->setFrame(QRectF(0, 0, need.width() + kPillPadW, need.height() + kPillPadH));
    m_background->setCornerRadius(m_background->bounds().height() / 2);
    m_shown = &label;
    layoutSubviews();
}

// Moves pill and label without resizing them; the sizes stay as fit left them. After clear there
// is no label to centre.
void LQChatSystemCell::layoutSubviews()
{
    LQChatBaseCell::layoutSubviews();
    if (isBarChat) {
        portrait().setHidden(true);
        nameBtn().setHidden(true);
    }
    const QPointF centre = contentView().bounds().center();
    m_background->setCenter(centre);
    if (m_shown)
        m_shown->setCenter(centre);
}

// Empties both labels, since the next row may use the other one and the old text would show along
// with the new. The empty frame hides the pill until fit sizes it, so a set-up that ends early
// shows nothing.
void LQChatSystemCell::clear()
{
    for (ui::Label *label :
        { static_cast<ui::Label *>(m_tipLabel.get()), static_cast<ui::Label *>(m_richLabel.get()) })
        label->setTextColor(isBarChat ? kRoomInk : kPageInk);
    m_tipLabel->setText(QString());
    m_richLabel->setContentText(QString());
    m_shown = nullptr;
    m_background->setFrame(QRectF());
}

void LQChatSystemCell::setupCellWithSingleChatModel(std::shared_ptr<LQSingleChatMessageModel> model)
{
    LQChatBaseCell::setupCellWithSingleChatModel(model);
    clear();
    if (!model)
        return;
    const qreal rowWidth = bounds().width() - kRowInset;
    switch (tipType) {
    case Blocked:
        setupBlocked(model->content);
        break;
    case Unblocked:
        m_tipLabel->setNumberOfLines(2);
        m_tipLabel->setText(model->content);
        fit(*m_tipLabel, model->content, rowWidth, 1);
        break;
    case Time: {
        const QString text = timeRowText(
            model->time.toLongLong(), platform::RunLoop::main().epochMs(), timeRowZone());
        m_tipLabel->setText(text);
        fit(*m_tipLabel, text, rowWidth, 1);
        break;
    }
    case Gift:
        setupGift(*model);
        break;
    case NoMention: {
        const QString text = setupTipMessage();
        fit(*m_tipLabel, text, rowWidth, 1);
        break;
    }
    default:
        break;
    }
}

void LQChatSystemCell::setupCellWithBarChatModel(std::shared_ptr<RoomChatModel> model)
{
    LQChatBaseCell::setupCellWithBarChatModel(std::move(model));
    clear();
    // model was moved into the base call, so from here on the base's barChatModel is read instead.
    if (!barChatModel)
        return;
    switch (tipType) {
    case NoMention:
    case RoomRule:
        setupMessageFrame(setupTipMessage());
        break;
    case Time:
        // In a room's time row msg holds a timestamp, not text to show.
        setupMessageFrame(LQTimeLabelFormatHelper::getTimeLabelFormatWithTimestamp(
            barChatModel->msg, QStringLiteral("HH:mm")));
        break;
    case RoomNotice:
    case RoomSystemRow:
    case RoomAlert:
        setupMessageFrame(barChatModel->msg);
        break;
    default:
        break;
    }
}

QString LQChatSystemCell::setupTipMessage()
{
    if (tipType == NoMention) {
        m_tipLabel->setNumberOfLines(1);
        m_tipLabel->setText(kNoMention);
        return kNoMention;
    }
    const QString rule = roomRuleText();
    m_tipLabel->setNumberOfLines(kRuleLines);
    m_tipLabel->setTextAlignment(Qt::AlignLeft);
    m_tipLabel->setText(rule);
    return rule;
}

QString LQChatSystemCell::roomRuleText()
{
    // The service sends the rules as {"content": text} or as the text itself.
    const QVariant stored
        = LQUserDefaultsStore::readUserDefaultsWithKey(QStringLiteral("RoomTipMessageString"));
    const QVariant content = stored.typeId() == QMetaType::QVariantMap
        ? stored.toMap().value(QStringLiteral("content"))
        : stored;
    // A value that isn't text, at the top or under "content", isn't converted but counts as
    // missing, so the built-in rule is shown.
    const QString text = content.typeId() == QMetaType::QString ? content.toString() : QString();
    return text.isEmpty() ? kBuiltInRoomRule : text;
}

// Sets the text as attributed text, over the plain text setupTipMessage may have put there, so
// that colour marks reach those texts too. Empty text leaves the row as clear made it.
void LQChatSystemCell::setupMessageFrame(const QString &text)
{
    if (text.isEmpty())
        return;
    m_tipLabel->setAttributedText(
        barChatModel ? colouredRoomText(text, *barChatModel) : ui::AttributedString(text));
    fit(*m_tipLabel, text, ui::Screen::main().bounds().width() - kGiftInset, 5);
}

// Pairs mark i with colour i and ignores what one list has beyond the other. "3-7" colours 4
// characters from 3, or 5 on a system row. A range past the end is dropped whole, not shortened:
// "5-10" on a system row of 10 characters would need 11.
ui::AttributedString LQChatSystemCell::colouredRoomText(
    const QString &text, const RoomChatModel &line)
{
    ui::AttributedString coloured(text);
    const int extra = line.typeValue() == RoomChatModel::kSystemRow ? 1 : 0;
    for (qsizetype i = 0; i < line.mark.size() && i < line.color.size(); ++i) {
        const auto mark = readMark(line.mark.at(i).toString());
        if (!mark)
            continue;
        const int start = mark->first;
        const int length = mark->second - mark->first + extra;
        if (start < 0 || length <= 0 || start + length > text.size())
            continue;
        // An unreadable colour comes back clear, which would hide the text.
        const QColor hex = LQColor::colorWithHex(line.color.at(i).toString());
        if (hex.alpha() == 0)
            continue;
        ui::TextAttributes colour;
        colour.foregroundColor = hex;
        coloured.addAttributes(colour, start, length);
    }
    return coloured;
}

void LQChatSystemCell::setupBlocked(const QString &content)
{
    m_tipLabel->setNumberOfLines(2);
    m_richLabel->setContentText(content);
    // The longer word contains the shorter one, so it is looked for first: in "已拉黑，取消拉黑" the link
    // starts at 4 with length 4, where a search for the shorter word would stop at 1.
    const qsizetype link = content.indexOf(kCancelBlack);
    if (link >= 0) {
        m_richLabel->addCustomLink(QString::fromLatin1(kCancelBlackLink), int(link),
            int(kCancelBlack.size()), LQChatStyle::kDarkText);
    } else if (const qsizetype black = content.indexOf(kBlack); black >= 0) {
        ui::AttributedString text = m_richLabel->content();
        ui::TextAttributes dark;
        dark.foregroundColor = LQChatStyle::kDarkText;
        text.addAttributes(dark, int(black), int(kBlack.size()));
        m_richLabel->setContentAttributedText(text);
    }
    fit(*m_richLabel, content, bounds().width() - kRowInset, 1);
}

void LQChatSystemCell::setupGift(const LQSingleChatMessageModel &model)
{
    ui::AttributedString text(model.content);
    // Text that is no number converts to 0, so its nickname is still coloured; other numbers leave
    // the notice in one colour.
    const int sex = model.sex.toInt();
    if (sex == 0 || sex == 1) {
        if (const auto range = giftNicknameRange(model.content, model.nickname, side == 1)) {
            ui::TextAttributes grey;
            grey.foregroundColor = kPageNickname;
            text.addAttributes(grey, range->first, range->second);
        }
    }
    m_tipLabel->setAttributedText(text);
    fit(*m_tipLabel, model.content, ui::Screen::main().bounds().width() - kGiftInset, 5);
}
