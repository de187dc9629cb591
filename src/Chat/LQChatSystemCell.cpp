/*
 * Shows one centred system line in a chat, white on a rounded translucent pill: a block or unblock
 * notice, a time or a gift note. setupCellWithSingleChatModel() clears what the reused cell showed
 * and picks a branch by tipType; the branch fills one of two labels and hands it to fit(). That
 * sizes label and pill and remembers the label in m_shown, which layoutSubviews() uses to keep
 * both centred. So tipType must be set before the setup call, and for a gift side as well.
 */
#include "LQChatSystemCell.h"

#include "Font.h"
#include "LQChatStyle.h"
#include "RunLoop.h"
#include "Screen.h"

namespace {
constexpr qreal kFontSize = 10;
constexpr qreal kRowInset = 100;
constexpr qreal kGiftInset = 110;
constexpr qreal kPillPadW = 20;
constexpr qreal kPillPadH = 7.5;
const QColor kPill(0, 0, 0, 26);
const QColor kNickname(0x77, 0x77, 0x77);
const QString kCancelBlack = QStringLiteral("取消拉黑");
const QString kBlack = QStringLiteral("拉黑");
} // namespace

LQChatSystemCell::LQChatSystemCell(const QString &reuseIdentifier) : LQChatBaseCell(reuseIdentifier)
{
    m_background = std::make_shared<ui::View>();
    m_background->setBackgroundColor(kPill);
    m_background->setClipsToBounds(true);
    m_background->setCornerRadius(7.5);
    m_tipLabel = std::make_shared<ui::Label>();
    m_richLabel = std::make_shared<ui::RichTextLabel>();
    for (ui::Label *label : {static_cast<ui::Label *>(m_tipLabel.get()), static_cast<ui::Label *>(m_richLabel.get())}) {
        label->setFont(ui::Font::system(kFontSize));
        label->setTextColor(Qt::white);
        label->setTextAlignment(Qt::AlignCenter);
        label->setNumberOfLines(0);
    }
    m_richLabel->setLineBreakMode(ui::LineBreakMode::Clipping);
    // With detection off, the link that setupBlocked() adds is the one a tap can hit; its data is
    // what onLinkTapped compares.
    m_richLabel->setDetectsLinks(false);
    m_richLabel->onLinkTapped = [this](const QVariant &data) {
        if (data.toString() == QLatin1String(kCancelBlackLink) && delegate)
            delegate->celldidClickCancleBlack(*this);
    };
    contentView().addSubview(m_background);
    contentView().addSubview(m_tipLabel);
    contentView().addSubview(m_richLabel);
}

QString LQChatSystemCell::timeRowText(qint64 timeMs, qint64 nowMs, const QTimeZone &zone)
{
    const QDateTime when = QDateTime::fromSecsSinceEpoch(timeMs / 1000, zone);
    const QDate today = QDateTime::fromMSecsSinceEpoch(nowMs, zone).date();
    // Calendar days are compared, not elapsed hours: at 00:30 a message from 23:50 is 40 minutes
    // old and yet reads "昨天 23:50".
    const QDate yesterday = QDateTime::fromMSecsSinceEpoch(nowMs - 86'400'000, zone).date();
    if (when.date() == today)
        return when.toString(QStringLiteral("HH:mm"));
    if (when.date() == yesterday)
        return when.toString(QStringLiteral("昨天 HH:mm"));
    return when.toString(QStringLiteral("MM-dd HH:mm"));
}

std::optional<std::pair<int, int>> LQChatSystemCell::giftNicknameRange(const QString &text, const QString &nickname,
                                                                       bool own)
{
    if (nickname.isEmpty())
        return std::nullopt;
    // The nickname is literal text, never a pattern.
    const qsizetype first = text.indexOf(nickname, 0, Qt::CaseInsensitive);
    // The position found counts only if the nickname occurs exactly once. Otherwise a fixed start
    // is used, 3 when own is true and else 0: a nickname "Al" found twice gives (3, 2) or (0, 2).
    // The length is cut at the text's end, and a text no longer than start yields no range.
    const bool once = first >= 0 && text.indexOf(nickname, first + 1, Qt::CaseInsensitive) < 0;
    const int start = once ? int(first) : (own ? 3 : 0);
    const int length = std::min(int(nickname.size()), int(text.size()) - start);
    if (length <= 0)
        return std::nullopt;
    return std::make_pair(start, length);
}

void LQChatSystemCell::fit(ui::View &label, const QString &, qreal maxWidth, qreal extraWidth)
{
    // The label must already hold its text, since it is measured here. A need of 80 x 12 with an
    // extraWidth of 1 gives a label of 81 x 13 and a pill of 100 x 19.5, whose radius becomes
    // 9.75.
    const QSizeF need = label.sizeThatFits(QSizeF(maxWidth, 0));
    label.setFrame(QRectF(0, 0, need.width() + extraWidth, need.height() + 1));
    m_background->setFrame(QRectF(0, 0, need.width() + kPillPadW, need.height() + kPillPadH));
    m_background->setCornerRadius(m_background->bounds().height() / 2);
    // Must be set before layoutSubviews(), which centres the label through this pointer.
    m_shown = &label;
    layoutSubviews();
}

void LQChatSystemCell::layoutSubviews()
{
    LQChatBaseCell::layoutSubviews();
    const QPointF centre = contentView().bounds().center();
    m_background->setCenter(centre);
    if (m_shown)
        m_shown->setCenter(centre);
}

void LQChatSystemCell::setupCellWithSingleChatModel(std::shared_ptr<LQSingleChatMessageModel> model)
{
    LQChatBaseCell::setupCellWithSingleChatModel(model);
    // Clearing comes before the model and tipType are looked at, so a null model or a tipType
    // without a branch leaves the row blank.
    m_tipLabel->setText(QString());
    m_richLabel->setContentText(QString());
    m_shown = nullptr;
    m_background->setFrame(QRectF());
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
        const QString text = timeRowText(model->time.toLongLong(), platform::RunLoop::main().epochMs());
        m_tipLabel->setText(text);
        fit(*m_tipLabel, text, rowWidth, 1);
        break;
    }
    case Gift:
        setupGift(*model);
        break;
    default:
        break;
    }
}

void LQChatSystemCell::setupBlocked(const QString &content)
{
    m_tipLabel->setNumberOfLines(2);
    m_richLabel->setContentText(content);
    // The longer phrase is searched first because it contains the shorter one. In "已拉黑，取消拉黑" the
    // link covers four characters from index 4, and the 拉黑 at index 1 stays white. A text without
    // the longer phrase gets its first 拉黑 darkened, which is colour alone and not a link.
    const qsizetype link = content.indexOf(kCancelBlack);
    if (link >= 0) {
        m_richLabel->addCustomLink(QString::fromLatin1(kCancelBlackLink), int(link), int(kCancelBlack.size()),
                                   LQChatStyle::kDarkText);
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
    const int sex = model.sex.toInt();
    // toInt() gives 0 for a value that is no number, so an empty sex counts as 0 and the nickname
    // is still greyed.
    if (sex == 0 || sex == 1) {
        if (const auto range = giftNicknameRange(model.content, model.nickname, side == 1)) {
            ui::TextAttributes grey;
            grey.foregroundColor = kNickname;
            text.addAttributes(grey, range->first, range->second);
        }
    }
    m_tipLabel->setAttributedText(text);
    fit(*m_tipLabel, model.content, ui::Screen::main().bounds().width() - kGiftInset, 5);
}
