#pragma once

#include "LQChatBaseCell.h"
#include "Label.h"
#include "RichTextLabel.h"

#include <QTimeZone>

// The rows of a chat that are not messages: the time row, the block and
// unblock notices and the gift notice, as small dark text on a faint pill on
// the chat's white page; in a room chat, white over the video, also the room
// rule and the server's notices.
// The caller sets tipType before the set-up.
class LQChatSystemCell : public LQChatBaseCell
{
public:
    static constexpr auto kReuseIdentifier = "cellSystemReuseIdentifier";
    enum TipType {
        Time = 0,
        RoomRule = 1,
        Unblocked = 2,
        Blocked = 3,
        NoMention = 4,
        Gift = 5,
        RoomNotice = 6,
        RoomSystemRow = 7,
        RoomAlert = 8
    };
    static constexpr auto kCancelBlackLink = "cancleBlack";

    explicit LQChatSystemCell(const QString &reuseIdentifier = kReuseIdentifier);

    void setupCellWithSingleChatModel(std::shared_ptr<LQSingleChatMessageModel> model) override;
    void setupCellWithBarChatModel(std::shared_ptr<RoomChatModel> model) override;
    void layoutSubviews() override;

    // The line's colour marks ("a-b": from a, b - a long, one longer on a
    // system row) over its text; a mark without a readable colour, unreadable or
    // running past the text is skipped.
    static ui::AttributedString colouredRoomText(const QString &text, const RoomChatModel &line);

    // The room's chat rules as stored ("RoomTipMessageString": {"content": text}
    // or the text itself), else the built-in rules.
    static QString roomRuleText();
    // "HH:mm" on now's local day, "昨天 HH:mm" the day before, else "MM-dd HH:mm".
    static QString timeRowText(
        qint64 timeMs, qint64 nowMs, const QTimeZone &zone = QTimeZone::systemTimeZone());
    // The range the gift notice greys: the one literal, case-insensitive match
    // of the nickname, else a fixed range (3 for the user's own notice, else 0),
    // clamped to the text; none when nothing is left.
    static std::optional<std::pair<int, int>> giftNicknameRange(
        const QString &text, const QString &nickname, bool own);

    ui::View &background() { return *m_background; }
    ui::Label &systemTipLabel() { return *m_tipLabel; }
    ui::RichTextLabel &attributedLabel() { return *m_richLabel; }

private:
    void fit(ui::View &label, const QString &text, qreal maxWidth, qreal extraWidth);
    void setupBlocked(const QString &content);
    void setupGift(const LQSingleChatMessageModel &model);
    void clear();
    // The fixed texts of the rule and the no-mention tip, with their lines and alignment.
    QString setupTipMessage();
    void setupMessageFrame(const QString &text);

    std::shared_ptr<ui::View> m_background;
    std::shared_ptr<ui::Label> m_tipLabel;
    std::shared_ptr<ui::RichTextLabel> m_richLabel;
    ui::View *m_shown = nullptr;
};
