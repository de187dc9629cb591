/*
 * Shows a two-by-two grid of tappable cells, with captions, values, faces and a crown laid over
 * the tag buttons. Everything above the buttons has interaction switched off, so touches are left
 * to them. layoutSubviews derives all frames from half the width and half the height.
 * updateViewWithModel writes the numbers at each call but hands the faces to their views again
 * only when a guardian map has changed.
 */
#include "LQCharmRichView.h"

#include "Font.h"
#include "ImageView.h"
#include "LQUserHeaderView.h"
#include "LQZoneStyle.h"
#include "Label.h"

namespace
{
constexpr qreal kCharmFaceSide = 40;
constexpr qreal kCharmCrownSide = 20;
// Indexed by tag minus Charm, so the order must follow enum Tag: entry 2 captions tag 3,
// Guardians.
const char *const kCharmCaptions[] = { "魅力值", "财富值", "守护TA的", "TA守护的" };
const QColor kCharmCaption(0x89, 0x89, 0x89);

std::shared_ptr<ui::Label> makeCharmLabel(qreal size, const QColor &color)
{
    auto label = std::make_shared<ui::Label>();
    label->setFont(ui::Font::system(size));
    label->setTextColor(color);
    label->setUserInteractionEnabled(false);
    return label;
}

void showGuardFace(LQUserHeaderView &view, const QVariantMap &figure)
{
    // A key missing from the map yields an empty string, so a user without a guardian passes an
    // empty URL and level along with the placeholder.
    view.setHeaderImageWithHeaderUrl(figure.value(QStringLiteral("face")).toString(),
        ui::Image::named(QString::fromLatin1(LQZoneStyle::kHeadPlaceholder)),
        figure.value(QStringLiteral("level")).toString());
}
} // namespace

LQCharmRichView::LQCharmRichView(const QRectF &frame)
    : ui::View(frame)
{
    setBackgroundColor(Qt::white);
    for (int i = 0; i < 4; ++i) {
        // clickBlock is still empty here, so its address is handed over instead of its value. That
        // pointer is valid only while this view lives.
        m_buttons[size_t(i)] = lqZoneTagButton(Charm + i, &clickBlock);
        addSubview(m_buttons[size_t(i)]);
        m_captions[size_t(i)] = makeCharmLabel(13, kCharmCaption);
        m_captions[size_t(i)]->setText(QString::fromUtf8(kCharmCaptions[i]));
        addSubview(m_captions[size_t(i)]);
    }
    m_charmLabel = makeCharmLabel(18, LQZoneStyle::kDarkText);
    m_richLabel = makeCharmLabel(18, LQZoneStyle::kDarkText);
    addSubview(m_charmLabel);
    addSubview(m_richLabel);
    m_guardHeadView = std::make_shared<LQUserHeaderView>();
    m_guardHeadView->setBorder(2);
    m_guardHeadView->setUserInteractionEnabled(false);
    m_richHeadView = std::make_shared<LQUserHeaderView>();
    m_richHeadView->setBorder(2);
    m_richHeadView->setUserInteractionEnabled(false);
    addSubview(m_guardHeadView);
    addSubview(m_richHeadView);
    m_crownImageView
        = std::make_shared<ui::ImageView>(ui::Image::named(QStringLiteral("zone_guard_crown")));
    m_crownImageView->setUserInteractionEnabled(false);
    addSubview(m_crownImageView);
}

void LQCharmRichView::layoutSubviews()
{
    const qreal half = width() / 2;
    const qreal row = height() / 2;
    for (size_t i = 0; i < 4; ++i) {
        // i % 2 picks the column and i / 2 the row. In a view of 320 by 100, i = 2 gives the cell
        // at (0, 50), sized 160 by 50.
        const QRectF cell(half * qreal(i % 2), row * qreal(i / 2), half, row);
        m_buttons[i]->setFrame(cell);
        m_captions[i]->setFrame(QRectF(cell.x() + 16, cell.y(), 80, row));
    }
    // The value begins at 80, where the caption's 16 + 80 box is nearly over, and ends 8 before
    // the cell's edge: a half of 160 gives a width of 72.
    m_charmLabel->setFrame(QRectF(80, 0, half - 88, row));
    m_richLabel->setFrame(QRectF(half + 80, 0, half - 88, row));
    const qreal faceY = row + (row - kCharmFaceSide) / 2;
    m_guardHeadView->setFrame(QRectF(96, faceY, kCharmFaceSide, kCharmFaceSide));
    m_richHeadView->setFrame(QRectF(half + 96, faceY, kCharmFaceSide, kCharmFaceSide));
    // Half the crown's side is taken off in both directions, which centres it on the face's top
    // right corner: x is 96 + 40 - 10 = 126.
    m_crownImageView->setFrame(QRectF(96 + kCharmFaceSide - kCharmCrownSide / 2,
        faceY - kCharmCrownSide / 2, kCharmCrownSide, kCharmCrownSide));
}

ui::Button *LQCharmRichView::buttonWithTag(int tag) const
{
    // Tags outside 1 to 4 give null, so the caller has to check the result.
    return tag >= Charm && tag <= Guarded ? m_buttons[size_t(tag - Charm)].get() : nullptr;
}

void LQCharmRichView::updateViewWithModel(const std::shared_ptr<LQZoneInfosModel> &model)
{
    if (!model)
        return;
    // Text that is not a number converts to 0 and is shown as "0".
    m_charmLabel->setText(QString::number(model->charm.toLong()));
    m_richLabel->setText(QString::number(model->rich.toLong()));
    m_crownImageView->setHidden(model->guard.isEmpty());
    // m_filled is needed for the first fill: a model with two empty maps equals the fresh members,
    // and without the flag its placeholders would not be set.
    if (m_filled && model->guard == m_shownGuard && model->richGuard == m_shownRichGuard)
        return;
    m_filled = true;
    m_shownGuard = model->guard;
    m_shownRichGuard = model->richGuard;
    showGuardFace(*m_guardHeadView, model->guard);
    showGuardFace(*m_richHeadView, model->richGuard);
}
