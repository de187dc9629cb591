#pragma once

#include "LQChatBaseCell.h"
#include "LQChatTextLayoutCache.h"
#include "RichTextLabel.h"

// A text message as a coloured bubble on the sender's side; emotion tokens
// ("[name]" of the catalogue) become small pictures, web links can be tapped,
// a long press offers copying.
class LQChatTextCell : public LQChatBaseCell
{
public:
    static constexpr auto kReuseIdentifier = "cellTextReuseIdentifer";
    static constexpr qreal kEmotionSize = 21;

    struct Piece {
        QString text;
        QString emotionKey; // set: a picture of this key instead of text
        bool mention = false; // a room line's "@addressee" that opens it
        bool isEmotion() const { return !emotionKey.isNull(); }
        bool operator==(const Piece &) const = default;
    };
    // The text split at the emotion tokens the catalogue knows, after the
    // mention (if any) as its own first piece.
    static std::vector<Piece> arrayForString(const QString &text, const QString &mention = {});
    // The picture key of the first catalogue emotion of that name; null when
    // there is none.
    static QString emotionKeyFor(const QString &name);

    explicit LQChatTextCell(const QString &reuseIdentifier = kReuseIdentifier);

    void setupCellWithSingleChatModel(std::shared_ptr<LQSingleChatMessageModel> model) override;
    // Always on the left, below the sender's name; the failed state is left as it is.
    void setupCellWithBarChatModel(std::shared_ptr<RoomChatModel> model) override;
    void setIsFail(bool fail) override;
    // The label size a text needs on a side (in a room chat's narrower
    // bubble with roomChat), laid out as a set-up would and kept for it
    // (row height: + 25).
    static QSizeF sizeForMessage(const QString &text, int side = 0, bool roomChat = false);
    void copy();

    ui::RichTextLabel &messageLabel() { return *m_label; }
    ui::View &background() { return *m_background; }

    void layoutSubviews() override;

protected:
    void onClickFailTipButton() override;

private:
    // Colours by side; a laid-out text keeps them.
    void styleForSide();
    static std::shared_ptr<ui::RichTextLabel> makeLabel();
    static void styleLabel(ui::RichTextLabel &label, int side);
    // The pieces put in the label and laid out, unless laid out before.
    // Measuring alone loads no pictures and fills the label only to lay it out.
    static LQChatTextLayoutCache::Layout layoutOf(ui::RichTextLabel &label,
        const std::vector<Piece> &pieces, int side, bool roomChat, bool loadPictures);
    void setupString(const QString &text);
    static qreal widestLabel(bool roomChat);
    static QString layoutKey(const std::vector<Piece> &pieces, int side, bool roomChat);
    QString mention() const;
    void linkTapped(const QVariant &data);
    void placeFailMark();

    std::shared_ptr<ui::View> m_background;
    std::shared_ptr<ui::RichTextLabel> m_label;
    QSizeF m_labelSize;
};
