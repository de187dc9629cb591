/*
 * Shows three podium places and a help button, and turns a tap on any of them into one integer
 * passed to clickBlock. The constructor builds the places hidden, setupPlace fills or hides one of
 * them from a model, and layoutSubviews derives the frames from the current width. setupPlace
 * counts places from 1 to 3, while storage, button tags and reported taps count from 0 to 2, so a
 * change to either numbering has to keep the offset of one.
 */
#include "LQGuardianListHeaderView.h"

#include "LQBoardStyle.h"

#include "Button.h"
#include "Font.h"
#include "ImageView.h"
#include "LQColor.h"
#include "LQImageAddress.h"
#include "LQImageViewWebImage.h"
#include "LQLevelDataModel.h"
#include "LQLevelTable.h"
#include "Label.h"
#include "UserText.h"
#include "WebImageLoading.h"

namespace
{
constexpr qreal kPodiumFirstFace = 76;
constexpr qreal kPodiumOtherFace = 60;
// The tops are the y of each place's container in the header. Place 1 starts 60 higher than the
// other two, which gives the podium its step: its face ends at 24 + 76 = 100, theirs at 84 + 60 =
// 144.
constexpr qreal kPodiumFirstTop = 24;
constexpr qreal kPodiumOtherTop = 84;
constexpr qreal kPodiumLevelSide = 18;
constexpr qreal kPodiumCapsuleWidth = 30;
constexpr qreal kPodiumHelpSide = 26;
const QColor kPodiumScore(0xFD, 0xD0, 0x61);
const QColor kPodiumCapsule(0xFF, 0x6F, 0x91);
} // namespace

LQGuardianListHeaderView::LQGuardianListHeaderView(const QRectF &frame)
    : ui::View(frame)
{
    setBackgroundColor(Qt::transparent);
    // The loop index becomes both the array slot and the tag of the place's button, so slot 0 is
    // place 1.
    for (int index = 0; index < 3; ++index) {
        m_places[index] = makePlace(index);
        addSubview(m_places[index].container);
    }
    m_helpButton = ui::Button::create();
    m_helpButton->setTag(kHelpTag);
    m_helpButton->setTitle(QStringLiteral("?"));
    m_helpButton->setTitleColor(Qt::white);
    m_helpButton->titleLabel()->setFont(ui::Font::system(15, ui::Font::Weight::Bold));
    m_helpButton->setBorderWidth(1);
    m_helpButton->setBorderColor(Qt::white);
    m_helpButton->setCornerRadius(kPodiumHelpSide / 2);
    // The help button shares its handler with the places; only the tag of -1 tells it apart from
    // them.
    m_helpButton->addTarget(ui::Control::TouchUpInside,
        [this](ui::Control &c) { onButtonClickAction(static_cast<ui::Button &>(c)); });
    addSubview(m_helpButton);
}

// Builds the views of one place without frames or content. Frames come from layoutSubviews and
// content from setupPlace, so the container stays hidden until a guardian is set.
LQGuardianListHeaderView::Place LQGuardianListHeaderView::makePlace(int index)
{
    Place place;
    place.container = std::make_shared<ui::View>();
    place.container->setHidden(true);
    place.headerImageView = std::make_shared<ui::ImageView>();
    place.headerImageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    place.headerImageView->setClipsToBounds(true);
    place.headerImageView->setBorderWidth(2);
    place.headerImageView->setBorderColor(kPodiumScore);
    place.nameLabel = LQBoardStyle::label(ui::Font::system(13), Qt::white);
    place.nameLabel->setTextAlignment(Qt::AlignCenter);
    place.richLabel = LQBoardStyle::label(LQBoardStyle::georgia(13), kPodiumScore);
    place.richLabel->setTextAlignment(Qt::AlignCenter);
    place.onlineLevelButton = ui::Button::create();
    place.onlineLevelButton->setBackgroundColor(kPodiumCapsule);
    place.onlineLevelButton->setTitleColor(Qt::white);
    place.onlineLevelButton->titleLabel()->setFont(ui::Font::system(9));
    place.onlineLevelButton->setClipsToBounds(true);
    place.richLevelButton = ui::Button::create();
    place.richLevelButton->setUserInteractionEnabled(false);
    place.button = ui::Button::create();
    place.button->setTag(index);
    place.button->addTarget(ui::Control::TouchUpInside,
        [this](ui::Control &c) { onButtonClickAction(static_cast<ui::Button &>(c)); });
    // The order counts: the tap button goes in last and later spans the container, so it lies over
    // the labels and both level buttons and takes the tap for the whole place.
    for (const ui::View::Ptr &view :
        std::initializer_list<ui::View::Ptr> { place.headerImageView, place.nameLabel,
            place.richLabel, place.onlineLevelButton, place.richLevelButton, place.button })
        place.container->addSubview(view);
    return place;
}

// Fills one place, or hides it when the model is null. A hidden place keeps its old text and
// images, which the next model overwrites.
void LQGuardianListHeaderView::setupPlace(int number, const std::shared_ptr<LQBoardModel> &model)
{
    // A number outside 1 to 3 makes at() throw std::out_of_range; 0 does too, since -1 wraps to a
    // huge unsigned index.
    Place &place = m_places.at(number - 1);
    place.container->setHidden(!model);
    if (!model)
        return;
    // Places 2 and 3 share one placeholder picture.
    const QString placeholder = number == 1 ? QStringLiteral("live_guardian_list_top1_header")
                                            : QStringLiteral("live_guardian_list_top2_header");
    LQImageViewWebImage::setWebImageWithSubURLString(
        *place.headerImageView, model->face, ui::Image::named(placeholder));
    place.richLabel->setText(model->score);
    place.nameLabel->setText(ui::UserText::name(model->nickname));
    place.onlineLevelButton->setTitle(model->lev);
    // A level without an entry in the table yields null. The name then turns white and the icon is
    // cleared explicitly, because the same views serve every reload and would otherwise keep the
    // previous guardian's icon.
    const auto entry = LQLevelTable::entryForLevel(model->level);
    // The podium takes the level's colour as it stands, white included.
    place.nameLabel->setTextColor(entry ? LQColor::colorWithHex(entry->color) : QColor(Qt::white));
    // The level's icon fills the small square (a button's own image keeps its size).
    if (entry)
        ui::WebImageLoading::setBackgroundImage(*place.richLevelButton, ui::Control::Normal,
            { .url = LQImageAddress::urlWithSubURLString(entry->icon) });
    else
        place.richLevelButton->setBackgroundImage({});
    setNeedsLayout();
}

void LQGuardianListHeaderView::onButtonClickAction(ui::Button &sender)
{
    // Without a clickBlock a tap has no effect.
    if (clickBlock)
        clickBlock(sender.tag());
}

void LQGuardianListHeaderView::layoutSubviews()
{
    const qreal width = bounds().width();
    const qreal third = width / 3;
    // Frames inside a place are relative to its container, and the rows under the face hang on its
    // size: the name starts at face + 8, the capsule at face + 30, the score at face + 50. For
    // place 1 that is 84, 106 and 126.
    const auto lay = [](Place &place, const QRectF &frame, qreal face) {
        place.container->setFrame(frame);
        const qreal w = frame.width();
        place.headerImageView->setFrame({ (w - face) / 2, 0, face, face });
        place.headerImageView->setCornerRadius(face / 2);
        // The icon's lower right corner meets that of the face's square. In a column 109 wide with
        // a face of 76 the icon starts at x = 92.5 - 18 = 74.5 and y = 58.
        place.richLevelButton->setFrame({ (w + face) / 2 - kPodiumLevelSide,
            face - kPodiumLevelSide, kPodiumLevelSide, kPodiumLevelSide });
        place.nameLabel->setFrame({ 0, face + 8, w, 18 });
        place.onlineLevelButton->setFrame(
            { (w - kPodiumCapsuleWidth) / 2, face + 30, kPodiumCapsuleWidth, 15 });
        // Half the capsule's height of 15, which rounds its ends fully.
        place.onlineLevelButton->setCornerRadius(7.5);
        place.richLabel->setFrame({ 0, face + 50, w, 18 });
        place.button->setFrame({ 0, 0, w, frame.height() });
    };
    // Place 1 takes the middle third, place 2 the left and place 3 the right. The heights are 300
    // - 24 = 276 and 300 - 84 = 216, so the three containers end together at the header's bottom.
    lay(m_places[0], { third, kPodiumFirstTop, third, kHeight - kPodiumFirstTop },
        kPodiumFirstFace);
    lay(m_places[1], { 0, kPodiumOtherTop, third, kHeight - kPodiumOtherTop }, kPodiumOtherFace);
    lay(m_places[2], { 2 * third, kPodiumOtherTop, third, kHeight - kPodiumOtherTop },
        kPodiumOtherFace);
    m_helpButton->setFrame({ width - kPodiumHelpSide - 10, 10, kPodiumHelpSide, kPodiumHelpSide });
}
