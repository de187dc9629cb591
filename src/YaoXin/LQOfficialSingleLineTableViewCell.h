#pragma once

#include "LQOfficialCardCell.h"

namespace ui
{
class RichTextLabel;
}

// Type 1: the content with its web addresses as links; a tapped link's
// exact text goes to clickedOnLinkBlock.
class LQOfficialSingleLineTableViewCell : public LQOfficialCardCell
{
public:
    static inline const QString kReuseId = QStringLiteral("LQOfficialSingleLineTableViewCell");
    static constexpr qreal kLineSpacing = 3;

    explicit LQOfficialSingleLineTableViewCell(const QString &reuseIdentifier = kReuseId);
    // ceil(48 + the content's fitted height - 3).
    static qreal getHeightWithModel(const LQOfficialMessageModel &model);

    void setDataWithModel(const LQOfficialMessageModel &model) override;
    ui::RichTextLabel &contentAttrLabel() const { return *m_contentAttrLabel; }
    std::function<void(const QString &link)> clickedOnLinkBlock;
    void layoutSubviews() override;

    // The content label of the text cards: 16 points, line spacing 3, black,
    // links found in the text; lines 0 for as many as needed.
    static std::shared_ptr<ui::RichTextLabel> makeContentLabel(int lines);
    static qreal fittedHeight(const QString &content, int lines);

private:
    std::shared_ptr<ui::RichTextLabel> m_contentAttrLabel;
};
