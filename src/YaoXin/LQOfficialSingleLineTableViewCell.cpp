/*
 * Shows a message as one rich text label whose links can be tapped. Measuring and drawing both go
 * through makeContentLabel and spacedText, so font, wrapping and line spacing agree between the
 * row height and the label's frame.
 */
#include "LQOfficialSingleLineTableViewCell.h"

#include "Font.h"
#include "RichTextLabel.h"

#include <cmath>

namespace
{
constexpr qreal kTextY = 22;
constexpr qreal kPadding = 48;
const QColor kLinkBlue { 0x1E, 0x6F, 0xE8 };
} // namespace

LQOfficialSingleLineTableViewCell::LQOfficialSingleLineTableViewCell(const QString &reuseIdentifier)
    : LQOfficialCardCell(reuseIdentifier)
{
    m_contentAttrLabel = makeContentLabel(0);
    // The block is looked up at the time of the tap, so it can be set or replaced after
    // construction; with none set the tap does nothing.
    m_contentAttrLabel->onLinkTapped = [this](const QVariant &link) {
        if (clickedOnLinkBlock)
            clickedOnLinkBlock(link.toString());
    };
    contentView().addSubview(m_contentAttrLabel);
}

std::shared_ptr<ui::RichTextLabel> LQOfficialSingleLineTableViewCell::makeContentLabel(int lines)
{
    auto label = std::make_shared<ui::RichTextLabel>();
    label->setFont(ui::Font::system(LQOfficialCard::kTextSize));
    label->setTextColor(Qt::black);
    label->setNumberOfLines(lines);
    label->setLineBreakMode(
        lines == 0 ? ui::LineBreakMode::WordWrap : ui::LineBreakMode::TruncateTail);
    label->setLinkColor(kLinkBlue);
    label->setDetectsLinks(true);
    return label;
}

// Measures with a throwaway label, so no cell is needed. The huge height leaves the width as the
// limit that wraps the text. That width is textWidth(), while the frame uses innerWidth(), so the
// two must stay equal.
qreal LQOfficialSingleLineTableViewCell::fittedHeight(const QString &content, int lines)
{
    auto label = makeContentLabel(lines);
    label->setContentAttributedText(
        LQOfficialCard::spacedText(content, label->font(), Qt::black, kLineSpacing));
    return label->sizeThatFits(QSizeF(LQOfficialCard::textWidth(), 1e6)).height();
}

// A fitted height of 60 gives 48 + 60 - 3 = 105; the text then runs from 22 to 82.
qreal LQOfficialSingleLineTableViewCell::getHeightWithModel(const LQOfficialMessageModel &model)
{
    return std::ceil(float(kPadding + fittedHeight(model.content, 0) - kLineSpacing));
}

void LQOfficialSingleLineTableViewCell::setDataWithModel(const LQOfficialMessageModel &model)
{
    m_contentAttrLabel->setContentAttributedText(LQOfficialCard::spacedText(
        model.content, m_contentAttrLabel->font(), Qt::black, kLineSpacing));
    setNeedsLayout();
}

void LQOfficialSingleLineTableViewCell::layoutSubviews()
{
    LQOfficialCardCell::layoutSubviews();
    m_contentAttrLabel->setFrame(QRectF(LQOfficialCard::kTextInset, kTextY, innerWidth(),
        fittedHeight(m_contentAttrLabel->text(), 0)));
}
