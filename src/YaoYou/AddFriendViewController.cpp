/*
 * Builds a page of one column: a number label, a search bar, a row that leads to the contacts
 * screen, and a line of share buttons driven by the kSharePlatforms table. The views are created
 * in viewDidLoad() and get their frames later in viewDidLayoutSubviews(). A search goes out with
 * the bar's text and comes back through callbacks, which open the found user's zone or show the
 * message. These callbacks hold a token of m_guard, which the destructor ends, so an answer that
 * comes after the page is gone does nothing.
 */
#include "AddFriendViewController.h"

#include "Button.h"
#include "ContactViewController.h"
#include "Font.h"
#include "Image.h"
#include "ImageView.h"
#include "LQAlertView.h"
#include "LQCacheDataShare.h"
#include "LQColor.h"
#include "LQRouter.h"
#include "LQSocialShareHelper.h"
#include "LQYaoYouHttpRequest.h"
#include "Label.h"
#include "Log.h"
#include "NavigationController.h"
#include "SearchBar.h"
#include "TextField.h"

#include <QImage>

namespace
{
constexpr qreal kMargin = 12;
constexpr qreal kNumberHeight = 40;
constexpr qreal kSearchHeight = 44;
constexpr qreal kRowHeight = 50;
constexpr qreal kShareSide = 50;
constexpr qreal kShareNameHeight = 20;
constexpr qreal kShareTitleHeight = 30;
constexpr qreal kArrowWidth = 12;
constexpr qreal kArrowHeight = 16;
const QString kSearchBorder = QStringLiteral("#F4F4F4");
const QColor kPage(0xf4, 0xf4, 0xf4);
const QColor kText(0x21, 0x22, 0x23);
const QColor kHint(0x89, 0x89, 0x89);
} // namespace

AddFriendViewController::AddFriendViewController() = default;

AddFriendViewController::~AddFriendViewController()
{
    // Search answers still on their way test a token of this guard; ending it here turns them into
    // no-ops.
    m_guard.end();
}

void AddFriendViewController::viewDidLoad()
{
    LQBaseViewController::viewDidLoad();
    view()->setBackgroundColor(kPage);
    m_numberLabel = std::make_shared<ui::Label>();
    m_numberLabel->setTextColor(kText);
    m_numberLabel->setFont(ui::Font::system(15));
    // The cached verify info may be null, in which case the label shows its prefix with no number.
    const auto verify = LQCacheDataShare::shareStore()->userVerifyInfo();
    m_numberLabel->setText(QStringLiteral("耀号:%1").arg(verify ? verify->uid : QString()));
    view()->addSubview(m_numberLabel);
    initNav();
    initSearchBar();
    setupButtons();
}

void AddFriendViewController::initNav()
{
    setTitle(QStringLiteral("添加耀友"));
    enableNavigationBackWithPopFunction(BackPop, true);
}

void AddFriendViewController::initSearchBar()
{
    m_searchBar = std::make_shared<ui::SearchBar>();
    m_searchBar->setBorderWidth(1.0);
    m_searchBar->setBorderColor(LQColor::colorWithHex(kSearchBorder));
    m_searchBar->setPlaceholder(QStringLiteral("输入对方耀号"));
    m_searchBar->searchField().setKeyboardType(ui::KeyboardType::NumbersAndPunctuation);
    m_searchBar->setDelegate(this);
    view()->addSubview(m_searchBar);
}

void AddFriendViewController::setupButtons()
{
    m_contactButton = ui::Button::create();
    m_contactButton->setTitle(QStringLiteral("添加手机通讯录好友"));
    m_contactButton->setTitleColor(kText);
    m_contactButton->titleLabel()->setFont(ui::Font::system(15));
    m_contactButton->setImage(ui::Image::named(QStringLiteral("addfriend_contacts")));
    m_contactButton->setContentHorizontalAlignment(ui::Control::HorizontalAlignment::Left);
    m_contactButton->setContentEdgeInsets({ 0, kMargin, 0, kMargin });
    m_contactButton->setTitleEdgeInsets({ 0, 10, 0, 0 });
    m_contactButton->setBackgroundColor(Qt::white);
    m_contactArrow = std::make_shared<ui::ImageView>(
        ui::Image::named(QStringLiteral("addfriend_arrow_right")));
    // The arrow lies on top of the button, so it must let touches through for a tap on it to count
    // as a tap on the row.
    m_contactArrow->setUserInteractionEnabled(false);
    m_contactButton->addSubview(m_contactArrow);
    m_contactButton->addTarget(
        ui::Control::TouchUpInside, [this](ui::Control &) { contactBtnClick(); });
    view()->addSubview(m_contactButton);
    m_shareTitle = std::make_shared<ui::Label>();
    m_shareTitle->setText(QStringLiteral("邀请好友一起来玩"));
    m_shareTitle->setTextColor(kHint);
    m_shareTitle->setFont(ui::Font::system(13));
    view()->addSubview(m_shareTitle);
    // Button, name and platform share one index, so m_shareButtons, m_shareNames and
    // kSharePlatforms must keep the same length; at() throws if the table is shorter than the
    // button array.
    for (size_t i = 0; i < m_shareButtons.size(); ++i) {
        const SharePlatform &platform = kSharePlatforms.at(i);
        auto button = ui::Button::create();
        button->setImage(ui::Image::named(QString::fromLatin1(platform.image)));
        button->addTarget(
            ui::Control::TouchUpInside, [this, i](ui::Control &) { shareClick(int(i)); });
        view()->addSubview(button);
        m_shareButtons.at(i) = std::move(button);
        auto name = std::make_shared<ui::Label>();
        // The label text is Chinese and needs fromUtf8(); the picture names above are plain ASCII,
        // for which fromLatin1() is enough.
        name->setText(QString::fromUtf8(platform.log));
        name->setTextColor(kHint);
        name->setFont(ui::Font::system(11));
        name->setTextAlignment(Qt::AlignCenter);
        view()->addSubview(name);
        m_shareNames.at(i) = std::move(name);
    }
}

// Stacks the views from the top with a running y: number at 0, search bar at 40, contact row at
// 96, share title at 158, share buttons at 200 and their names at 254. It uses the views made in
// viewDidLoad(), so a view added to the column needs its own step of y here.
void AddFriendViewController::viewDidLayoutSubviews()
{
    LQBaseViewController::viewDidLayoutSubviews();
    const qreal width = view()->bounds().width();
    qreal y = 0;
    m_numberLabel->setFrame(QRectF(kMargin, y, width - 2 * kMargin, kNumberHeight));
    y += kNumberHeight;
    m_searchBar->setFrame(QRectF(0, y, width, kSearchHeight));
    y += kSearchHeight + kMargin;
    m_contactButton->setFrame(QRectF(0, y, width, kRowHeight));
    // The arrow is a subview of the button, so its frame is in the button's coordinates: y is (50
    // - 16) / 2 = 17, whatever the row's place on the page.
    m_contactArrow->setFrame(QRectF(
        width - kMargin - kArrowWidth, (kRowHeight - kArrowHeight) / 2, kArrowWidth, kArrowHeight));
    y += kRowHeight + kMargin;
    m_shareTitle->setFrame(QRectF(kMargin, y, width - 2 * kMargin, kShareTitleHeight));
    y += kShareTitleHeight + kMargin;
    // Five buttons leave six equal gaps, counting both edges. At a width of 400 the gap is (400 -
    // 250) / 6 = 25, so the buttons start at 25, 100, 175, 250 and 325, and the last ends 25
    // before the edge.
    const qreal gap
        = (width - kShareSide * qreal(m_shareButtons.size())) / qreal(m_shareButtons.size() + 1);
    for (size_t i = 0; i < m_shareButtons.size(); ++i) {
        const qreal x = gap + qreal(i) * (kShareSide + gap);
        m_shareButtons.at(i)->setFrame(QRectF(x, y, kShareSide, kShareSide));
        // A name is wider than its button by half a gap on each side, so neighbouring names touch
        // without overlapping: with a gap of 25 the first runs from 12.5 to 87.5, where the second
        // begins.
        m_shareNames.at(i)->setFrame(
            QRectF(x - gap / 2, y + kShareSide + 4, kShareSide + gap, kShareNameHeight));
    }
}

void AddFriendViewController::viewWillAppear(bool animated)
{
    LQBaseViewController::viewWillAppear(animated);
    // The search field gives up the keyboard both on the way in and on the way out, so it doesn't
    // stay up over the next screen or reappear on return.
    m_searchBar->searchField().resignFirstResponder();
}

void AddFriendViewController::viewWillDisappear(bool animated)
{
    LQBaseViewController::viewWillDisappear(animated);
    m_searchBar->searchField().resignFirstResponder();
}

void AddFriendViewController::searchBarSearchButtonClicked(ui::SearchBar &bar)
{
    // The token is copied into both callbacks, which capture nothing else of the page and test it
    // before they act.
    const auto alive = m_guard.token();
    LQYaoYouHttpRequest::searchUserWithContent(
        bar.text(),
        [alive](const QString &uid) {
            if (alive)
                LQRouter::openZone(uid);
        },
        [alive](const QString &msg) {
            if (alive)
                LQAlertView::showAlertWithTitle(
                    QString(), msg, QStringLiteral("确定"), QVariant(), {});
        });
}

void AddFriendViewController::contactBtnClick()
{
    // Without a navigation controller there is nothing to push onto, and the tap has no effect.
    if (ui::NavigationController *nav = navigationController())
        nav->pushViewController(std::make_shared<ContactViewController>(), true);
}

void AddFriendViewController::shareClick(int i)
{
    // The argument is a position in kSharePlatforms, not the helper's platform number: position 0
    // shares with index 4, position 2 with index 3. A position outside 0 to 4 makes at() throw.
    const SharePlatform &platform = kSharePlatforms.at(size_t(i));
    LQLog(QString::fromUtf8(platform.log));
    LQSocialShareHelper::shareWithSocialPlatform(
        platform.index, QString(), QString(), QImage(), QString(), kShareFrom, QString(), [] {},
        [] {});
}
