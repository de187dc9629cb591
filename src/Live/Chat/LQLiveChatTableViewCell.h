#pragma once

#include "LQLiveChatLabel.h"
#include "RoomChatModel.h"
#include "TableViewCell.h"

#include <functional>
#include <memory>

class LQRoundRectLabel;

// One row of the live chat: a round level badge on text lines and the line's
// text, drawn from the layout its data source made. A new line can take the
// row's place with a short cross-fade.
class LQLiveChatTableViewCell : public ui::TableViewCell, public LQLiveChatLabelDelegate
{
public:
    using Completion = std::function<void(const RoomChatModelPtr &previous)>;

    explicit LQLiveChatTableViewCell(
        Style style = Style::Default, const QString &reuseIdentifier = {});

    // Shows a line; the same non-empty text again changes nothing.
    void setupCellWithModel(const RoomChatModelPtr &model, const ui::AttributedString &text,
        qreal height, qreal width, std::shared_ptr<const ui::TextLayout> layout = nullptr);
    // Fades to another line; dropped while a fade runs. completion gets the
    // line shown before.
    void changeCellToModel(const RoomChatModelPtr &model, const ui::AttributedString &text,
        qreal height, qreal width, std::shared_ptr<const ui::TextLayout> layout,
        Completion completion);

    const RoomChatModelPtr &model() const { return m_model; }
    bool isChanging() const { return m_isChanging; }
    LQLiveChatLabel &contentLabel() const { return *m_contentLabel; }
    LQRoundRectLabel &levLabel() const { return *m_levLabel; }
    std::function<void(const QString &uid)> onClickNickname;

    void label(LQLiveChatLabel &label, const QString &onClickCustomLink) override;
    void layoutSubviews() override;

private:
    void showBadgeFor(const RoomChatModel &model);

    std::shared_ptr<LQLiveChatLabel> m_contentLabel;
    std::shared_ptr<LQRoundRectLabel> m_levLabel;
    RoomChatModelPtr m_model;
    bool m_isChanging = false;
    // Counts cross-fades: an earlier fade-in stopped by a later fade-out must
    // not end the later one's claim on the row.
    quint64 m_changeCount = 0;
};
