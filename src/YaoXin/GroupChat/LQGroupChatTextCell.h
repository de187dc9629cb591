#pragma once

#include "LQChatTextCell.h"
#include "LQGroupChatBaseCell.h"
#include "RichTextLabel.h"

#include <optional>

// A group text message: the text in a dark bubble under the nickname strip,
// catalogue emotion tokens as 20-point pictures; a long press offers copying
// the raw text (tokens included).
class LQGroupChatTextCell : public LQGroupChatBaseCell
{
public:
    static constexpr auto kReuseIdentifier = "textCellReuseIdentifier";
    static constexpr qreal kTextFontPt = 14;
    static constexpr qreal kEmotionSide = 20;
    static constexpr qreal kLabelX = 10;
    static constexpr qreal kLabelY = 7.5;
    // Text runs and emotion pictures (by image key), in reading order.
    using RichText = std::vector<LQChatTextCell::Piece>;
    struct EmotionMatch {
        int start = 0;
        int length = 0;
        QString reskey;
        bool operator==(const EmotionMatch &) const = default;
    };

    explicit LQGroupChatTextCell(const QString &reuseIdentifier = kReuseIdentifier);

    ui::RichTextLabel &messageLabel() const { return *m_messageLabel; }

    void setupCellWithModel(const LQModelPtr &model) override;
    // The model's content as one text run; none (logged) when it is empty.
    std::optional<RichText> getMutableAttributedString() const;
    // The catalogue's tokens of a text, last first: the order they are put in.
    static std::vector<EmotionMatch> emotionMatchesOf(const QString &text);
    // Puts a picture in place of each catalogue token, from the last to the
    // first so the earlier places stay valid; other bracketed runs stay text.
    static void recognizeEmotionStringFor(std::optional<RichText> &text);
    void setupCellWithModel(
        const std::shared_ptr<LQGroupChatModel> &model, const std::optional<RichText> &text);
    void updateFrame();
    void copy();
    void actionLongPressMessageLabel();

private:
    void initLable();

    std::shared_ptr<ui::RichTextLabel> m_messageLabel;
};
