/*
 * Draws the top three of a ranking and the period buttons under them, and reports taps through two
 * handlers. The owner sets the board type, clears the podium and then passes in models one by one;
 * each model finds its own place by its rank text. The stored models drive both the uid sent on a
 * tap and the choice between the filled and the empty podium layout. The stored board type decides
 * the pedestal pictures, the placeholder used when clearing and the type that a period button asks
 * for.
 */
#include "LQVevOzevBoardHeaderView.h"

#include "LQBoardStyle.h"

#include "Button.h"
#include "Font.h"
#include "ImageView.h"
#include "LQImageViewWebImage.h"
#include "LQLevelTable.h"
#include "LQRoundRectLabel.h"
#include "Label.h"
#include "Screen.h"
#include "TapGestureRecognizer.h"
#include "UserText.h"

namespace
{
constexpr qreal kPodiumTop1Y = 10;
constexpr qreal kPodiumOthersY = 38;
// All three places end at this line, so their heights differ only by where they start: 206 - 10 =
// 196 for the first and 206 - 38 = 168 for the others.
constexpr qreal kPodiumBottom = 206;
constexpr qreal kPodiumFaceFirst = 66;
constexpr qreal kPodiumFaceOthers = 54;
constexpr qreal kPodiumPedestalFirst = 58;
constexpr qreal kPodiumPedestalOthers = 42;
constexpr qreal kPodiumBadgeSide = 15;
constexpr qreal kPodiumLevelIconShare = 0.375;
constexpr qreal kPodiumLineHeight = 18;
constexpr qreal kPodiumEmptyShift = 10;
constexpr qreal kPodiumNarrowScale = 0.9;
constexpr qreal kPodiumNarrowScreen = 375;
constexpr qreal kPeriodHeight = 30;
constexpr qreal kPeriodWidth = 56;
constexpr qreal kPeriodGroupInset = 24;
const QColor kPodiumBadgeFill(0xFD, 0xD0, 0x61);
const QColor kPeriodIdle(0x99, 0x99, 0x99);
const QColor kPeriodSeparator(0xDD, 0xDD, 0xDD);
const QColor kPodiumBackground(0xFF, 0xF8, 0xEC);

// Indexed by the result of pedestalKind, so the order here must match the numbers returned there;
// the words also become part of the image names.
const char *const kPedestalKinds[] = { "rich", "popularity", "fans", "family" };

// The pedestal family of a board type: 0 rich, 1 charm, 2 fans, 3 family.
int pedestalKind(int boardType)
{
    if (boardType >= 1 && boardType <= 4)
        return 0;
    if (boardType >= 11 && boardType <= 14)
        return 1;
    if (boardType == 21 || boardType == 22)
        return 2;
    if (boardType == 31 || boardType == 32)
        return 3;
    // Types in the gaps, such as 0 or 15, belong to no family, and callers must test for -1 before
    // using the result as an index.
    return -1;
}

std::shared_ptr<ui::Button> makePeriodButton(const QString &title)
{
    auto button = std::make_shared<ui::Button>();
    button->setTitle(title);
    button->titleLabel()->setFont(ui::Font::system(14));
    button->setTitleColor(kPeriodIdle);
    button->setTitleColor(LQBoardStyle::kDark, ui::Control::Selected);
    return button;
}

} // namespace

LQVevOzevBoardHeaderView::LQVevOzevBoardHeaderView(const QRectF &frame)
    : ui::View(frame)
{
    setBackgroundColor(kPodiumBackground);
    // Places are numbered from 1 but stored from 0. They must exist before setBoardType runs
    // below, since it writes into their pedestal views.
    for (int rank = 1; rank <= 3; ++rank) {
        m_places[size_t(rank - 1)] = makePlace(rank);
        addSubview(place(rank).view);
    }
    // Listed in the order of the Period enum, because the same index picks the title, the button
    // slot and the period sent on a tap.
    const QStringList titles { QStringLiteral("总榜"), QStringLiteral("周榜"),
        QStringLiteral("昨日"), QStringLiteral("今日") };
    for (int i = Total; i <= Today; ++i) {
        m_periods[size_t(i)] = makePeriodButton(titles.at(i));
        m_periods[size_t(i)]->addTarget(
            ui::Control::TouchUpInside, [this, i](ui::Control &) { onClickPeriod(Period(i)); });
        addSubview(m_periods[size_t(i)]);
    }
    m_separatorView = std::make_shared<ui::View>();
    m_separatorViewRight = std::make_shared<ui::View>();
    for (const auto &separator : { m_separatorView, m_separatorViewRight }) {
        separator->setBackgroundColor(kPeriodSeparator);
        addSubview(separator);
    }
    // The left pair and its separator start hidden, while yesterday and today stay visible until
    // setRightSubTypeBtnHide is called.
    showBoardTimeOption(false);
    selectPeriod(Total);
    setBoardType(11);
}

LQVevOzevBoardHeaderView::Place LQVevOzevBoardHeaderView::makePlace(int rank)
{
    Place place;
    place.view = std::make_shared<ui::View>();
    place.bgImageView = std::make_shared<ui::ImageView>();
    place.bgImageView->setContentMode(ui::ContentMode::ScaleToFill);
    place.faceImageView
        = std::make_shared<ui::ImageView>(ui::Image::named(LQBoardStyle::kPodiumPlaceholder));
    place.faceImageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    place.faceImageView->setClipsToBounds(true);
    place.faceImageView->setBorderWidth(2);
    place.faceImageView->setBorderColor(Qt::white);
    place.nicknameLabel = LQBoardStyle::label(ui::Font::system(13), LQBoardStyle::kDark);
    place.nicknameLabel->setTextAlignment(Qt::AlignCenter);
    place.scoreBtn = std::make_shared<ui::Button>();
    place.scoreBtn->setUserInteractionEnabled(false);
    place.scoreBtn->titleLabel()->setFont(LQBoardStyle::georgia(14));
    place.scoreBtn->setTitleColor(LQBoardStyle::kScoreText);
    place.rankImageView = std::make_shared<ui::ImageView>();
    place.rankImageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    place.levBtn = std::make_shared<LQRoundRectLabel>();
    place.levBtn->setFont(ui::Font::system(9));
    place.levBtn->setTextColor(Qt::white);
    place.levBtn->setTextAlignment(Qt::AlignCenter);
    place.levBtn->setCorner(kPodiumBadgeFill, kPodiumBadgeSide / 2);
    place.levBtn->setHidden(true);
    // Subviews added later draw over earlier ones, so the level icon has to follow the face whose
    // corner it overlaps.
    for (const ui::View::Ptr &view :
        std::initializer_list<ui::View::Ptr> { place.bgImageView, place.faceImageView,
            place.rankImageView, place.nicknameLabel, place.levBtn, place.scoreBtn })
        place.view->addSubview(view);
    // The tap captures the place number, not a model, so it reports whoever holds the place at the
    // time of the tap.
    place.view->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(
        [this, rank](ui::GestureRecognizer &) { onClickTop(rank); }));
    return place;
}

int LQVevOzevBoardHeaderView::boardTypeForPeriod(int boardType, Period period)
{
    switch (period) {
    case Yesterday:
        // Only the charm range has its own yesterday and today types; every other type falls to
        // the rich ones. So 12 leads to 13, while 2 and also 21 lead to 3.
        return boardType > 10 && boardType <= 20 ? 13 : 3;
    case Today:
        return boardType > 10 && boardType <= 20 ? 14 : 4;
    case Total:
    case Weekly:
        break;
    }
    // The numbering is not uniform: for fans and family the higher number is the total (22, 32),
    // for charm and rich the lower one (11, 1). Types outside the three tested ranges count as
    // rich.
    const bool total = period == Total;
    if (boardType > 10 && boardType <= 20)
        return total ? 11 : 12;
    if (boardType > 20 && boardType <= 30)
        return total ? 22 : 21;
    if (boardType > 30 && boardType <= 40)
        return total ? 32 : 31;
    return total ? 1 : 2;
}

void LQVevOzevBoardHeaderView::setBoardType(int boardType)
{
    // Stored even when the type has no pedestals, since the period buttons work from this value:
    // 15 keeps the old pictures but still leads to 11 to 14.
    m_boardType = boardType;
    const int kind = pedestalKind(boardType);
    if (kind < 0)
        return;
    // For type 21 the kind is 2, which gives VevOzev_board_fans_top1 to VevOzev_board_fans_top3.
    for (int rank = 1; rank <= 3; ++rank)
        place(rank).bgImageView->setImage(
            ui::Image::named(QStringLiteral("VevOzev_board_%1_top%2")
                                 .arg(QLatin1String(kPedestalKinds[kind]))
                                 .arg(rank)));
}

LQVevOzevBoardHeaderView::Place *LQVevOzevBoardHeaderView::placeFor(const QString &rank)
{
    // Text that is not a number converts to 0 and so finds no place, just like rank 4 and beyond.
    // The pointer refers into m_places and must not outlive this view.
    const int n = rank.toInt();
    return n >= 1 && n <= 3 ? &place(n) : nullptr;
}

void LQVevOzevBoardHeaderView::setupTopWithModel(const std::shared_ptr<LQBoardModel> &model)
{
    // User rows are placed by rankId, whereas family rows use rank. A null model or a rank off the
    // podium leaves everything untouched.
    Place *target = model ? placeFor(model->rankId) : nullptr;
    if (!target)
        return;
    // Keeping the model is what marks the place as taken: onClickTop reads its uid and
    // layoutSubviews tests it for the empty podium.
    target->model = model;
    target->nicknameLabel->setText(ui::UserText::name(model->nickname));
    target->scoreBtn->setTitle(model->score);
    LQImageViewWebImage::setWebImageWithSubURLString(
        *target->faceImageView, model->face, ui::Image::named(LQBoardStyle::kPodiumPlaceholder));
    if (model->level.toInt() > 0) {
        if (const auto entry = LQLevelTable::entryForLevel(model->level)) {
            target->nicknameLabel->setTextColor(LQBoardStyle::levelColor(entry));
            LQImageViewWebImage::setWebImageWithSubURLString(
                *target->rankImageView, entry->icon, LQBoardStyle::clearPlaceholder());
        }
    }
    target->levBtn->setHidden(false);
    target->levBtn->setText(model->lev);
    // A new name has a new width, which moves the badge beside it, and the first model also ends
    // the empty podium's shift.
    setNeedsLayout();
}

void LQVevOzevBoardHeaderView::setupFamilyTopWithModel(const std::shared_ptr<LQBoardModel> &model)
{
    Place *target = model ? placeFor(model->rank) : nullptr;
    if (!target)
        return;
    // Text that is not a number becomes 0 and is shown as an unchanged place.
    const int comrank = model->comrank.toInt();
    target->model = model;
    LQImageViewWebImage::setWebImageWithSubURLString(
        *target->faceImageView, model->logo, ui::Image::named(LQBoardStyle::kFamilyPlaceholder));
    target->nicknameLabel->setText(ui::UserText::name(model->fname));
    target->scoreBtn->setTitle(LQBoardStyle::familyChangeTitle(comrank));
    target->scoreBtn->setImage(ui::Image::named(LQBoardStyle::familyArrow(comrank)));
    target->scoreBtn->titleLabel()->setFont(LQBoardStyle::georgia(18));
    target->scoreBtn->setImageEdgeInsets({ 0, -3, 0, 0 });
    target->scoreBtn->setTitleColor(comrank > 0 ? LQBoardStyle::kRise : LQBoardStyle::kFallOrSame);
    setNeedsLayout();
}

void LQVevOzevBoardHeaderView::clearTopView()
{
    // The placeholder follows the stored board type, so setBoardType has to come before this call
    // when the list changes family.
    const bool family = pedestalKind(m_boardType) == 3;
    for (Place &each : m_places) {
        each.scoreBtn->setTitle({});
        each.scoreBtn->setImage({});
        each.rankImageView->setImage({});
        each.faceImageView->setImage(ui::Image::named(
            family ? LQBoardStyle::kFamilyPlaceholder : LQBoardStyle::kPodiumPlaceholder));
        each.nicknameLabel->setText({});
        // Without its model the place sends an empty uid when tapped, and once all three are gone
        // the layout draws the outer places inwards.
        each.model.reset();
        each.levBtn->setText({});
        each.levBtn->setHidden(true);
    }
    setNeedsLayout();
}

// Covers the left pair, total and weekly, with their separator. Its flag means show, while the one
// for the right pair means hide.
void LQVevOzevBoardHeaderView::showBoardTimeOption(bool show)
{
    m_periods[Total]->setHidden(!show);
    m_periods[Weekly]->setHidden(!show);
    m_separatorView->setHidden(!show);
}

void LQVevOzevBoardHeaderView::setRightSubTypeBtnHide(bool hide)
{
    m_periods[Yesterday]->setHidden(hide);
    m_periods[Today]->setHidden(hide);
    m_separatorViewRight->setHidden(hide);
}

void LQVevOzevBoardHeaderView::setupFirstTimeOption(const QString &first, const QString &second)
{
    if (!first.isEmpty())
        m_periods[Total]->setTitle(first);
    if (!second.isEmpty())
        m_periods[Weekly]->setTitle(second);
}

void LQVevOzevBoardHeaderView::selectPeriod(Period period)
{
    for (int i = Total; i <= Today; ++i)
        m_periods[size_t(i)]->setSelected(i == period);
}

// With no button selected, the next tap on any period goes through, even on the one that was
// chosen last.
void LQVevOzevBoardHeaderView::clearPeriods()
{
    for (const auto &button : m_periods)
        button->setSelected(false);
}

void LQVevOzevBoardHeaderView::onClickTop(int rank)
{
    if (clickHandler) {
        // A tap on an empty place still reaches the handler, with an empty uid, so the handler has
        // to cope with that.
        const auto &model = place(rank).model;
        clickHandler(model ? model->uid : QString());
    }
}

void LQVevOzevBoardHeaderView::onClickPeriod(Period period)
{
    ui::Button &button = *m_periods[size_t(period)];
    // A second tap on the chosen period is dropped, so it does not ask for the same list again.
    if (button.isSelected())
        return;
    // The selection moves before the handler runs, so the handler sees the new state and can still
    // change it. The stored board type is left alone here; it changes only through setBoardType.
    selectPeriod(period);
    if (clickBoardSubTypeBtn)
        clickBoardSubTypeBtn(button, boardTypeForPeriod(m_boardType, period));
}

void LQVevOzevBoardHeaderView::placeViews(Place &place, qreal width)
{
    // The first place is recognised by its address, so this must be given the element of m_places
    // itself; a copy would get the smaller sizes.
    const bool first = &place == &m_places[0];
    const qreal face = first ? kPodiumFaceFirst : kPodiumFaceOthers;
    const qreal pedestal = first ? kPodiumPedestalFirst : kPodiumPedestalOthers;
    // Read from the place's own view, so layoutSubviews must set that view's frame before calling
    // this.
    const qreal height = place.view->bounds().height();
    place.faceImageView->setFrame({ (width - face) / 2, 0, face, face });
    place.faceImageView->setCornerRadius(face / 2);
    const qreal icon = face * kPodiumLevelIconShare;
    // Four fifths of the icon lie inside the face's square at its lower right. With a width of 125
    // and a face of 66 the icon is 24.75 wide and starts at 95.5 - 19.8 = 75.7 across and 46.2
    // down.
    place.rankImageView->setFrame(
        { (width + face) / 2 - icon * 0.8, face - icon * 0.8, icon, icon });
    // Name and badge are centred as one group, and a long name is cut to leave room for the badge.
    // In a width of 125 the limit is 102; a name of 60 starts at (125 - 60 - 15 - 3) / 2 = 23.5
    // and its badge ends at 101.5, which leaves 23.5 on each side.
    const QSizeF name = place.nicknameLabel->sizeThatFits({ width - kPodiumBadgeSide - 8, 100 });
    const qreal nameWidth = std::min(name.width(), width - kPodiumBadgeSide - 8);
    const qreal nameX = (width - nameWidth - kPodiumBadgeSide - 3) / 2;
    place.nicknameLabel->setFrame({ nameX, face + 4, nameWidth, kPodiumLineHeight });
    place.levBtn->setFrame(
        { nameX + nameWidth + 3, face + 4 + (kPodiumLineHeight - kPodiumBadgeSide) / 2,
            kPodiumBadgeSide, kPodiumBadgeSide });
    place.levBtn->setCornerRadius(kPodiumBadgeSide / 2);
    place.scoreBtn->setFrame({ 0, face + 4 + kPodiumLineHeight, width, kPodiumLineHeight });
    // Measured up from the bottom of the place, so the three pedestals stand on one line although
    // their heights differ.
    place.bgImageView->setFrame({ 6, height - pedestal, width - 12, pedestal });
}

void LQVevOzevBoardHeaderView::layoutSubviews()
{
    const qreal width = bounds().width();
    const qreal third = width / 3;
    // Transforms go back to identity before the frames are set, so a repeated layout does not
    // build on the scale or shift left by the last one.
    place(1).view->setTransform({});
    place(2).view->setTransform({});
    place(3).view->setTransform({});
    place(1).view->setFrame({ third, kPodiumTop1Y, third, kPodiumBottom - kPodiumTop1Y });
    place(2).view->setFrame({ 0, kPodiumOthersY, third, kPodiumBottom - kPodiumOthersY });
    place(3).view->setFrame({ 2 * third, kPodiumOthersY, third, kPodiumBottom - kPodiumOthersY });
    for (Place &each : m_places)
        placeViews(each, third);
    // A narrow screen scales the places; an empty podium draws 2 and 3 in
    // towards 1 only while all three are empty.
    const bool empty = !m_places[0].model && !m_places[1].model && !m_places[2].model;
    // The test looks at the screen, not at this view, and 375 itself is not narrow. On a narrow
    // screen the scale replaces the shift, so an empty podium is not drawn in there.
    if (ui::Screen::main().bounds().width() < kPodiumNarrowScreen) {
        for (Place &each : m_places)
            each.view->setTransform(QTransform::fromScale(kPodiumNarrowScale, kPodiumNarrowScale));
    } else if (empty) {
        // Place 2 moves 10 right and 10 up, and place 3 mirrors it to the left.
        place(2).view->setTransform(
            QTransform::fromTranslate(kPodiumEmptyShift, -kPodiumEmptyShift));
        place(3).view->setTransform(
            QTransform::fromTranslate(-kPodiumEmptyShift, -kPodiumEmptyShift));
    }
    const qreal periodY = bounds().height() - kPeriodHeight - 8;
    m_periods[Total]->setFrame({ kPeriodGroupInset, periodY, kPeriodWidth, kPeriodHeight });
    m_periods[Weekly]->setFrame(
        { kPeriodGroupInset + kPeriodWidth + 1, periodY, kPeriodWidth, kPeriodHeight });
    m_separatorView->setFrame(
        { kPeriodGroupInset + kPeriodWidth, periodY + 8, 1, kPeriodHeight - 16 });
    // Mirrors the left group's inset. At a width of 375 the right group starts at 375 - 24 - 112 -
    // 1 = 238 and ends at 351, 24 from the edge.
    const qreal rightX = width - kPeriodGroupInset - 2 * kPeriodWidth - 1;
    m_periods[Yesterday]->setFrame({ rightX, periodY, kPeriodWidth, kPeriodHeight });
    m_periods[Today]->setFrame({ rightX + kPeriodWidth + 1, periodY, kPeriodWidth, kPeriodHeight });
    m_separatorViewRight->setFrame({ rightX + kPeriodWidth, periodY + 8, 1, kPeriodHeight - 16 });
}
