/*
 * Shows a chat line in a row, either at once or by a fade. setupCellWithModel fills the row
 * directly; changeCellToModel fades the row out, has setupCellWithModel put in the new line, then
 * runs the fade-in. m_model is the line on show: taps read its uid, and the fade compares it to
 * learn whether the row was reused meanwhile.
 */
#include "LQLiveChatTableViewCell.h"

#include "LQLiveChatLevelBadge.h"
#include "LQLiveChatRenderer.h"
#include "LQLiveChatStyle.h"
#include "LayerAnimator.h"
#include "TapGestureRecognizer.h"
#include "ViewAnimation.h"

namespace
{
using namespace LQLiveChatStyle;
// The badge ends at x 18, which leaves 2 before the text at kContentX, 20.
constexpr QRectF kBadgeFrame { 3, 7.5, 15, 15 };
} // namespace

LQLiveChatTableViewCell::LQLiveChatTableViewCell(Style style, const QString &reuseIdentifier)
    : TableViewCell(style, reuseIdentifier)
{
    setBackgroundColor(Qt::transparent);
    contentView().setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
    // A row is drawn from its picture while it only moves with the list.
    setShouldRasterize(true);

    m_levLabel = std::make_shared<LQLiveChatLevelBadge>(kBadgeFrame);
    m_levLabel->setHidden(true);
    contentView().addSubview(m_levLabel);

    m_contentLabel = std::make_shared<LQLiveChatLabel>(QRectF(kContentX, kContentY, 0, 0));
    m_contentLabel->setBackgroundColor(Qt::transparent);
    m_contentLabel->addGestureRecognizer(
        std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer &) {
            // m_model is read at the time of the tap, so a reused row reports the line it shows
            // now. A line without a uid ignores the tap.
            if (m_model && !m_model->uid.isEmpty() && onClickNickname)
                onClickNickname(m_model->uid);
        }));
    contentView().addSubview(m_contentLabel);
}

// A line that isn't text or has no level hides the badge and empties it, so a reused row doesn't
// keep the former level.
void LQLiveChatTableViewCell::showBadgeFor(const RoomChatModel &model)
{
    const bool badge = model.typeValue() == RoomChatModel::kText && !model.lev.isEmpty();
    m_levLabel->setHidden(!badge);
    m_levLabel->setText(badge ? model.lev : QString());
}

void LQLiveChatTableViewCell::setupCellWithModel(const RoomChatModelPtr &model,
    const ui::AttributedString &text, qreal height, qreal width,
    std::shared_ptr<const ui::TextLayout> layout)
{
    if (!text.isEmpty() && m_contentLabel->attributedText() == text)
        return;
    if (model)
        showBadgeFor(*model);
    else
        m_levLabel->setHidden(true);
    m_isChanging = false;
    m_model = model;
    m_contentLabel->setTextLayout(text, LQLiveChatRenderer::textStyle(), std::move(layout));
    // The row height includes the margin: a row of 36 gives a label of 28, with 4 above it and 4
    // below.
    m_contentLabel->setFrame(QRectF(kContentX, kContentY, width, height - kRowMargin));
    // A fade still running on the label could go on changing its opacity, so it is removed before
    // the label is made opaque.
    ui::LayerAnimator::shared().removeAll(*m_contentLabel);
    m_contentLabel->setAlpha(1);
}

void LQLiveChatTableViewCell::changeCellToModel(const RoomChatModelPtr &model,
    const ui::AttributedString &text, qreal height, qreal width,
    std::shared_ptr<const ui::TextLayout> layout, Completion completion)
{
    if (m_isChanging)
        return;
    m_isChanging = true;
    const quint64 change = ++m_changeCount;
    const RoomChatModelPtr previous = m_model;
    std::weak_ptr<View> weak = weak_from_this();
    ui::ViewAnimation::animate(
        kFadeSec, 0, ui::ViewAnimation::CurveLinear,
        [this] {
            m_contentLabel->setAlpha(0);
            m_levLabel->setAlpha(0);
        },
        [this, weak, change, previous, model, text, height, width, layout, completion](bool) {
            if (!weak.lock())
                return;
            // If the row was given another line during the fade-out, that line stays and the one
            // carried here is dropped; completion is called all the same.
            if (m_model == previous) {
                m_contentLabel->clear();
                m_levLabel->setText(model ? model->lev : QString());
                m_model = model;
                setupCellWithModel(model, text, height, width, layout);
                m_contentLabel->setFrame(QRectF(kContentX, kContentY, width, height));
            }
            if (completion)
                completion(previous);
            ui::ViewAnimation::animate(
                kFadeSec,
                [this] {
                    m_contentLabel->setAlpha(1);
                    m_levLabel->setAlpha(1);
                },
                [this, weak, change](bool) {
                    if (weak.lock() && change == m_changeCount)
                        m_isChanging = false;
                });
        });
}

// The link's string goes out as the uid, through the callback that a tap on the whole label uses.
void LQLiveChatTableViewCell::label(LQLiveChatLabel &, const QString &onClickCustomLink)
{
    if (onClickNickname)
        onClickNickname(onClickCustomLink);
}

void LQLiveChatTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    m_contentLabel->setAlpha(1);
}
