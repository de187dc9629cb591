/*
 * Gives a button the look of a sex-and-age badge. applySexAndAge sets what both badge classes
 * share, pictures, font, insets and title, on the button it is given; setDataWithSex adds rounded,
 * clipped corners and a transparent background to this one.
 */
#include "LQSexAgeButton.h"

#include "Font.h"
#include "Label.h"

namespace
{

constexpr qreal kCornerRadius = 2;
constexpr qreal kTitleFontSize = 10;
constexpr qreal kSideInset = 3;

} // namespace

void LQSexAgeButton::applySexAndAge(ui::Button &button, bool male, qint64 age)
{
    button.setBackgroundImage(
        ui::Image::named(male ? "common_sex_background_blue" : "common_sex_background_pink"));
    button.setImage(ui::Image::named(male ? "common_iocn_sex_boy" : "common_iocn_sex_girl"));
    button.titleLabel()->setFont(ui::Font::system(kTitleFontSize));
    button.setContentEdgeInsets({ 0, kSideInset, 0, kSideInset });
    // 25 becomes " 25"; 0 leaves the title empty, which LQSexAgeStarView::layoutSubviews tests
    // for.
    button.setTitle(age != 0 ? QStringLiteral(" %1").arg(age) : QString());
    button.setTitleColor(Qt::white);
}

void LQSexAgeButton::setDataWithSex(qint64 sex, qint64 age)
{
    setClipsToBounds(true);
    setCornerRadius(kCornerRadius);
    applySexAndAge(*this, sex != 0, age);
    setBackgroundColor(Qt::transparent);
}
