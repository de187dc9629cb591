/*
 * Fetches the anchors, shows them as a card stack and turns cards leaving to the right into follow
 * requests. viewDidLoad sets up the bar and the veil, then loadData requests the records, and only
 * a successful reply runs loadUI, so the stack and the background views are null until then. The
 * card buttons go through moveToLeft and moveToRight into the stack, and the two away-callbacks
 * bring the departed card's index back. That index points into m_dataSources, which the
 * background, the cards and the follow request all read.
 */
#include "LQRecommandController.h"

#include "BlurView.h"
#include "Button.h"
#include "CardStackView.h"
#include "CustomCardView.h"
#include "Font.h"
#include "GradientLayer.h"
#include "ImageView.h"
#include "LQButton.h"
#include "LQColor.h"
#include "LQDialogView.h"
#include "LQImageViewWebImage.h"
#include "LQLoadingView.h"
#include "LQNotificationCenter.h"
#include "LQRecommendStyle.h"
#include "LQVevOzevChatHttpHelper.h"
#include "LQVevOzevHttpHelper.h"
#include "LQYaoXinDBOperate.h"
#include "Label.h"
#include "Log.h"
#include "NavigationBar.h"
#include "NavigationController.h"
#include "Screen.h"

namespace
{
constexpr qreal kTitleSize = 18;
constexpr qreal kCloseSize = 16;
const QColor kShadow { 0x80, 0x80, 0x80 };
constexpr QPointF kShadowOffset { 0.5, 0.5 };
const QColor kBackground { 0x9E, 0x9E, 0x9E };
const QString kRowTypeId = QStringLiteral("RecommendAnchor");
// The bar (status and navigation) and the fade below it.
constexpr qreal kBarHeight = 64;
constexpr qreal kScrimFade = 32;
} // namespace

LQRecommandController::LQRecommandController() = default;

LQRecommandController::~LQRecommandController()
{
    // Ends the tokens held by pending list requests, so a late reply returns before it touches the
    // destroyed controller.
    m_guard.end();
}

void LQRecommandController::viewDidLoad()
{
    LQBaseViewController::viewDidLoad();
    initNavigation();
    // The title and "关闭" keep their white over any picture: a veil under
    // the bar, fading out below it.
    const QColor veil = LQColor::scrimUnder(Qt::white);
    // Same colour as the veil with zero alpha, so the fade changes opacity alone and not the hue.
    QColor clear = veil;
    clear.setAlpha(0);
    auto scrim = std::make_shared<ui::GradientLayer>(
        QRectF(0, 0, view()->bounds().width(), kBarHeight + kScrimFade));
    scrim->setColors({ veil, veil, clear });
    // The solid part ends at 64 / (64 + 32) = 2/3 of the height, exactly the bar's lower edge; the
    // last 32 points fade. Giving the first two stops the same colour keeps the part under the bar
    // even.
    scrim->setLocations({ 0, kBarHeight / (kBarHeight + kScrimFade), 1 });
    scrim->setAutoresizingMask(ui::View::FlexibleWidth);
    // The veil lies above the background views, so it must not take touches meant for what is
    // beneath it.
    scrim->setUserInteractionEnabled(false);
    m_barScrim = scrim;
    // Has to be in the view before a reply arrives, because loadUI inserts the background and the
    // blur relative to it.
    view()->addSubview(m_barScrim);
    loadData();
    LQLoadingView::showProgressViewWithContentMessage(QString(), view().get());
    // Cleared on every opening, before the reply and whatever it says.
    LQYaoXinDBOperate::updateUnreadToYaoXinInfosTableWithTypeId(kRowTypeId, 0);
}

void LQRecommandController::initNavigation()
{
    setTitle(kTitle);
    navigationItem().setHidesBackButton(true);
    m_closeButton = std::make_shared<LQButton>();
    m_closeButton->setTitle(kCloseTitle);
    m_closeButton->setTitleColor(Qt::white);
    m_closeButton->titleLabel()->setFont(ui::Font::system(kCloseSize));
    m_closeButton->titleLabel()->setShadow(kShadow, kShadowOffset);
    m_closeButton->sizeToFit();
    m_closeButton->addTarget(ui::Control::TouchUpInside, [this](ui::Control &) { popToBack(); });
    addRightNavigationButtonWithArray({ m_closeButton });
    ui::NavigationController *nav = navigationController();
    // Without a navigation controller there is no bar to style; the title and the close button are
    // already set by then.
    if (!nav)
        return;
    ui::NavigationBar &bar = nav->navigationBar();
    bar.setBackgroundAlpha(0);
    bar.setTranslucent(true);
    // Starts from the bar's current attributes and changes four fields, so anything else set there
    // is kept.
    ui::NavigationBar::TitleAttributes title = bar.titleTextAttributes();
    title.color = Qt::white;
    title.font = ui::Font::system(kTitleSize);
    title.shadowColor = kShadow;
    title.shadowOffset = kShadowOffset;
    bar.setTitleTextAttributes(title);
}

void LQRecommandController::loadData()
{
    m_dataSources.clear();
    // Copied into both callbacks, which test it before using any member through this.
    const auto alive = m_guard.token();
    LQVevOzevHttpHelper::requestRecommendedDataWithSuccess(
        [this, alive](const QVariantList &list) {
            if (!alive)
                return;
            // An entry that cannot convert to a map yields an empty one, so it still adds a record
            // and a card.
            for (const QVariant &entry : list) {
                auto model = std::make_shared<LQRecommendedModel>();
                model->setValueWithDict(entry.toMap());
                m_dataSources << model;
            }
            // Runs after the list is complete, since reloading the stack asks numberOfCards for
            // its size.
            loadUI();
            LQLoadingView::dismissProgressViewWithView(view().get());
        },
        [this, alive](const QString &msg, int) {
            if (!alive)
                return;
            // loadUI is not run here, so m_container stays null after a failed first load and the
            // move methods do nothing.
            LQLoadingView::dismissProgressViewWithView(view().get());
            LQDialogView::showDialog(msg);
        });
}

void LQRecommandController::loadUI()
{
    const QRectF bounds = view()->bounds();
    m_backImageView = std::make_shared<ui::ImageView>(bounds);
    m_backImageView->setBackgroundColor(kBackground);
    m_backImageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    m_backImageView->setClipsToBounds(true);
    // Both backdrop views are inserted directly below the veil. The picture goes first and the
    // blur second, which leaves the order picture, blur, veil; swapping the two calls would put
    // the sharp picture over the blur.
    view()->insertSubviewBelow(m_backImageView, m_barScrim.get());
    showBackground(0);
    m_blurView = std::make_shared<ui::BlurView>(ui::BlurView::Style::Light, bounds);
    view()->insertSubviewBelow(m_blurView, m_barScrim.get());
    const qreal width = ui::Screen::main().bounds().width();
    // In a view 400 wide and 800 high on a screen 400 wide, the stack starts at y = 120 and
    // measures 400 by 420.
    m_container = std::make_shared<ui::CardStackView>(
        QRectF(0, kStackTopRatio * bounds.height(), width, width + kStackExtraHeight));
    // Cards move beyond the stack's frame as they leave, so clipping would cut them off at its
    // edge.
    m_container->setClipsToBounds(false);
    m_container->setDataSource(this);
    m_container->setDelegate(this);
    view()->addSubview(m_container);
    m_container->reloadData();
}

void LQRecommandController::showBackground(int index)
{
    // Any index outside the list becomes -1, including 0 for an empty list; the picture call then
    // gets an empty address along with the placeholder.
    m_backgroundIndex = index >= 0 && index < m_dataSources.size() ? index : -1;
    const QString face
        = m_backgroundIndex < 0 ? QString() : m_dataSources.at(m_backgroundIndex)->face;
    LQImageViewWebImage::setWebImageWithSubURLString(
        *m_backImageView, face, ui::Image::named(LQRecommendStyle::kFacePlaceholder));
}

ui::View::Ptr LQRecommandController::cardForIndex(ui::CardStackView &stack, int index)
{
    auto card = std::make_shared<CustomCardView>(stack.bounds());
    // Both buttons are wired before the last card gives up its change button, because changeBtn()
    // returns null afterwards. With a single record, card 0 is already the last one.
    card->loveBtn()->addTarget(ui::Control::TouchDown, [this](ui::Control &) { moveToRight(); });
    card->changeBtn()->addTarget(ui::Control::TouchDown, [this](ui::Control &) { moveToLeft(); });
    card->installData(m_dataSources.at(index));
    if (index == m_dataSources.size() - 1)
        card->setChangeBtn(nullptr);
    return card;
}

void LQRecommandController::popToBack()
{
    if (ui::NavigationController *nav = navigationController())
        nav->dismissViewController(true);
    else
        dismissViewController(true);
}

void LQRecommandController::moveToRight()
{
    // The stack exists only after a successful load, and this method is public, so it can be
    // called earlier.
    if (m_container)
        m_container->sendTopCard(ui::CardDirection::Right);
}

void LQRecommandController::moveToLeft()
{
    if (m_container)
        m_container->sendTopCard(ui::CardDirection::Left);
}

void LQRecommandController::cardStackDidTapCard(ui::CardStackView &, ui::View &, int index)
{
    LQLog(QStringLiteral("--->点击了Tag为%1的Card").arg(index));
}

void LQRecommandController::cardStackDidDragAwayCard(
    ui::CardStackView &, ui::View &card, ui::CardDirection direction)
{
    // This callback passes no index, so the card's tag supplies it and is checked against the list
    // before use.
    const int index = card.tag();
    if (index < 0 || index >= m_dataSources.size())
        return;
    const LQRecommendedPtr current = m_dataSources.at(index);
    // Dragging wraps around: with three records, index 1 leads to 2 and index 2 leads back to 0.
    const int next = index + 1 == m_dataSources.size() ? 0 : index + 1;
    showBackground(next);
    if (direction == ui::CardDirection::Right)
        follow(current);
}

void LQRecommandController::cardStackDidSendAwayCard(
    ui::CardStackView &, ui::View &, int index, ui::CardDirection direction)
{
    if (index < 0 || index >= m_dataSources.size())
        return;
    const LQRecommendedPtr current = m_dataSources.at(index);
    // Sending by button stops at the end instead of wrapping: with three records, index 2 keeps
    // picture 2. std::min needs one common type, hence the explicit int.
    showBackground(std::min<int>(index + 1, int(m_dataSources.size()) - 1));
    if (direction == ui::CardDirection::Right)
        follow(current);
}

void LQRecommandController::follow(const LQRecommendedPtr &model)
{
    // The callbacks capture nothing from the controller, so they need no guard token and still
    // report the result after the page has closed. The refresh notification goes out only on
    // success.
    LQVevOzevHttpHelper::likeUsersWithUsersUID(
        { model->uid },
        [] {
            LQDialogView::showDialog(LQRecommendStyle::kFollowed);
            LQNotificationCenter::sendNotificationWithName(
                LQVevOzevChatHttpHelper::kFollowRefreshNotification);
        },
        [](const QString &msg, int) { LQDialogView::showDialog(msg); });
}
