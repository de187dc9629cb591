/*
 * Builds the pieces that the family lists draw alike and sets up views handed in by the caller. No
 * caller's state is held here: each function works from its arguments, and a view passed by
 * reference is changed in place. The level's colour text from levelColorText is meant for
 * hostText, which turns an empty one into the pale colour.
 */
#include "LQFamilyStyle.h"

#include "Button.h"
#include "Font.h"
#include "Image.h"
#include "LQColor.h"
#include "LQLevelTable.h"
#include "Label.h"
#include "MappedPixels.h"

#include <cstdlib>

namespace
{
constexpr qreal kStyleStretchLimit = 250;
constexpr qreal kStylePullDivisor = 100;
constexpr qreal kStyleDriftShare = 0.3;
constexpr qreal kStylePlaceChangePt = 14;
} // namespace

QFont LQFamilyStyle::georgia(qreal size)
{
    return ui::Font::named(QStringLiteral("Georgia"), size);
}

std::shared_ptr<ui::Label> LQFamilyStyle::placeLabel(qreal size)
{
    auto label = std::make_shared<ui::Label>();
    label->setFont(georgia(size));
    label->setTextColor(kPlaceGrey);
    label->setTextAlignment(Qt::AlignCenter);
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumScaleFactor(0.5);
    return label;
}

const ui::Image &LQFamilyStyle::clearImage()
{
    // Made on the first call and kept, so the returned reference stays valid for later callers.
    static const ui::Image clear = [] {
        QImage pixel = ui::blankImage(QSize(1, 1));
        return ui::Image(pixel);
    }();
    return clear;
}

QString LQFamilyStyle::levelColorText(const QString &level)
{
    const auto entry = LQLevelTable::entryForLevel(level);
    return entry ? entry->color : QString();
}

ui::AttributedString LQFamilyStyle::hostText(
    const QString &nickname, const QString &colorText, const QColor &prefixColor)
{
    const QFont font = ui::Font::system(kHostFontPt);
    const bool pale = colorText.isEmpty()
        || colorText.compare(QLatin1String("ffffff"), Qt::CaseInsensitive) == 0;
    ui::AttributedString text(
        QStringLiteral("族长:"), { .font = font, .foregroundColor = prefixColor });
    text.append(nickname,
        { .font = font, .foregroundColor = pale ? kPale : LQColor::colorWithHex(colorText) });
    return text;
}

void LQFamilyStyle::showPlaceChange(ui::Button &button, const QString &comrank)
{
    // toInt gives 0 for an empty or non-numeric text, so such a value shows as unchanged.
    const int change = comrank.toInt();
    button.titleLabel()->setFont(ui::Font::system(kStylePlaceChangePt));
    if (change == 0) {
        button.setImage(ui::Image::named(QStringLiteral("VevOzev_board_family_noChange")));
        // A reused button may still carry the count of another row, so the title is emptied here.
        button.setTitle({});
    } else {
        button.setImage(ui::Image::named(change > 0 ? QStringLiteral("VevOzev_board_family_up")
                                                    : QStringLiteral("VevOzev_board_family_down")));
        // The arrow carries the sign: "-3" shows the down arrow and 3.
        button.setTitle(QString::number(std::abs(change)));
        button.setTitleColor(change > 0 ? kRise : kPale);
    }
    button.sizeToFit();
}

void LQFamilyStyle::stretchHeader(ui::View &header, qreal y)
{
    // The transform is set afresh from y, not added to the last one: y = -50 gives a scale of 1.5,
    // y = 100 a drift of 30. At y = 0 the second branch applies, and its zero shift brings the
    // header back to its plain size and place.
    if (y >= -kStyleStretchLimit && y < 0) {
        const qreal scale = 1 + (-y) / kStylePullDivisor;
        header.setTransform(QTransform::fromScale(scale, scale));
    } else if (y >= 0 && y <= kStyleStretchLimit) {
        header.setTransform(QTransform::fromTranslate(0, kStyleDriftShare * y));
    }
}
