/*
 * Builds a red header about the sender and a table of grabbers below it, from one of two sources:
 * a one-to-one chat message with the strings its opener sets, or a detail model. The static init
 * functions choose the source, and for a detail model they also work out the summary and the best
 * share before any view exists. viewDidLoad makes the header views; each viewWillAppear then runs
 * initUI, which makes the table once, refills m_rows and reloads. The table callbacks read nothing
 * but m_rows. Appearing also starts an entrance animation, which popIn completes after a short
 * delay.
 */
#include "LQRedPacketDetailViewController.h"

#include "BasicAnimation.h"
#include "Conversions.h"
#include "Font.h"
#include "LQCacheDataShare.h"
#include "LQImageViewWebImage.h"
#include "LQRedPacketStyle.h"
#include "LQTimeLabelFormatHelper.h"
#include "LQUserInfosModel.h"
#include "LQYaoYouDBOperate.h"
#include "LayerAnimator.h"
#include "UserText.h"
#include "ViewAnimation.h"

#include <QtMath>

namespace
{
// Both the height of the red area and the y at which the list begins, so the two meet without a
// gap.
constexpr qreal kHeaderHeight = 250;
constexpr qreal kFaceSide = 70;
constexpr qreal kBadgeSide = 18;
constexpr qreal kBadgeShift = 20;
const QColor kHeaderRed(0xd9, 0x3a, 0x2b);
const QColor kSummaryGrey(153, 153, 153);
const QColor kSummaryLine(0xdd, 0xdd, 0xdd);
// Calendar year: the week-based year shows the wrong year in late December.
const QString kRowTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
// Stays on the badge when the packet's type is none of those the fill methods know.
const QString kBadgeDefault = QStringLiteral("包");
// Both halves of the turn use this key, so the second takes the place of the first, which is kept
// on the layer after it ends.
const QString kBadgeTurnKey = QStringLiteral("detailBadgeTurn");

struct Person {
    QString face;
    QString nickname;
};

// Looks first at the signed-in user, then in the friend table, since either side of a one-to-one
// packet may be the user. An empty uid is not matched against the signed-in user. With no match,
// both texts come back empty.
Person detailPerson(const QString &uid)
{
    const auto user = LQCacheDataShare::shareStore()->userDetailInfo();
    if (user && !uid.isEmpty() && uid == user->uid)
        return { user->face, user->nickname };
    if (const auto friendModel = LQYaoYouDBOperate::selectFriendInfosWithUid(uid))
        return { friendModel->face, friendModel->nickname };
    return {};
}

} // namespace

// The model must not be null: initUI picks the one-to-one branch by this pointer, and the other
// branch needs m_detailModel, which is not set here.
std::shared_ptr<LQRedPacketDetailViewController>
LQRedPacketDetailViewController::initWithSingleChatModel(
    std::shared_ptr<LQSingleChatMessageModel> model)
{
    auto screen = std::make_shared<LQRedPacketDetailViewController>();
    screen->m_singelChatModel = std::move(model);
    return screen;
}

std::shared_ptr<LQRedPacketDetailViewController>
LQRedPacketDetailViewController::initWithDetailModel(LQRedPacketDetailPtr model)
{
    auto screen = std::make_shared<LQRedPacketDetailViewController>();
    // A null model becomes an empty one, because chooseBest and fillRoom dereference it without a
    // check.
    screen->m_detailModel = model ? std::move(model) : std::make_shared<LQRedPacketDetailModel>();
    screen->chooseBest();
    return screen;
}

std::shared_ptr<LQRedPacketDetailViewController>
LQRedPacketDetailViewController::initWithBidInfoDict(
    const QVariantMap &info, const QVariantList &grabUserList)
{
    // The same details, from a dictionary and a separate list of grabbers.
    auto model = LQRedPacketDetailModel::initWithInfoDict(info);
    // Must come before initWithDetailModel, whose chooseBest goes through this list to find the
    // best share.
    model->grabedList = grabUserList;
    return initWithDetailModel(std::move(model));
}

// Picks the largest unit that is at least one and writes all smaller units too, even when zero.
// 3725 gives "1小时2分5秒": 3725 / 3600 is 1, the remaining 125 / 60 is 2, and 3725 % 60 is 5. 90061
// gives "1天1小时1分1秒".
QString LQRedPacketDetailViewController::getTimeContentFromUseTime(const QString &useTime)
{
    const qint64 v = useTime.toLongLong();
    // Text that is not a number parses as 0 and lands here too; the original text is shown, not
    // the parsed value.
    if (v < 60)
        return QStringLiteral("%1秒").arg(useTime);
    if (v < 3600)
        return QStringLiteral("%1分%2秒").arg(v / 60).arg(v % 60);
    if (v < 86400)
        return QStringLiteral("%1小时%2分%3秒").arg(v / 3600).arg(v % 3600 / 60).arg(v % 60);
    return QStringLiteral("%1天%2小时%3分%4秒")
        .arg(v / 86400)
        .arg(v % 86400 / 3600)
        .arg(v % 3600 / 60)
        .arg(v % 60);
}

// Sets the summary line and the index of the best share. The best share is settled only when the
// packet is used up; until then the index stays -1 and no row gets the mark.
void LQRedPacketDetailViewController::chooseBest()
{
    const LQRedPacketDetailModel &detail = *m_detailModel;
    m_bestIndex = -1;
    m_bestNum = 0;
    // Compares two texts, not two numbers: "5" and "5" mean that all shares are taken, while "5"
    // and "3" give "已领取3/5".
    if (detail.num != detail.grabnum) {
        m_summary = QStringLiteral("已领取%1/%2").arg(detail.grabnum, detail.num);
        return;
    }
    m_summary = QStringLiteral("%1个红包，%2被抢光")
                    .arg(detail.num, getTimeContentFromUseTime(detail.useTime));
    for (int i = 0; i < detail.grabedList.size(); ++i) {
        const qint64 share = Conversions::stringWithObject(
            detail.grabedList.at(i).toMap().value(QStringLiteral("num")))
                                 .toLongLong();
        // Strictly greater, so the first of equal shares wins: shares of 3, 8, 8 give index 1. A
        // share of 0, or one that does not parse, cannot win, as the best starts at 0.
        if (share > m_bestNum) {
            m_bestNum = share;
            m_bestIndex = i;
        }
    }
}

// Makes the header and the empty list area at fixed positions taken from the page's width at load.
// The table itself waits for initUI.
void LQRedPacketDetailViewController::viewDidLoad()
{
    LQBaseViewController::viewDidLoad();
    setNavigationBarHidden(true);
    ui::View &page = *view();
    const qreal w = page.bounds().width();
    page.setBackgroundColor(Qt::white);
    auto header = std::make_shared<ui::View>(QRectF(0, 0, w, kHeaderHeight));
    header->setBackgroundColor(kHeaderRed);
    page.addSubview(header);

    auto close = std::make_shared<ui::Button>(QRectF(8, 24, 44, 32));
    close->setTitle(QStringLiteral("关闭"));
    close->setTitleColor(LQRedPacketStyle::kGold);
    close->titleLabel()->setFont(ui::Font::system(15));
    close->addTarget(ui::Control::TouchUpInside, [this](ui::Control &) { onClickClose(); });
    page.addSubview(close);

    m_portraitImageView
        = std::make_shared<ui::ImageView>(QRectF((w - kFaceSide) / 2, 56, kFaceSide, kFaceSide));
    m_portraitImageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    m_portraitImageView->setBorderWidth(2);
    m_portraitImageView->setBorderColor(LQRedPacketStyle::kGold);
    // A button used just to show text: with interaction off, it does not react to taps. The badge
    // below is made the same way.
    m_nickNameBtn = std::make_shared<ui::Button>(QRectF(0, 134, w, 26));
    m_nickNameBtn->setTitleColor(Qt::white);
    m_nickNameBtn->titleLabel()->setFont(ui::Font::bold(17));
    m_nickNameBtn->setUserInteractionEnabled(false);
    m_typeBtn = std::make_shared<ui::Button>(QRectF(w / 2 + 40, 138, kBadgeSide, kBadgeSide));
    m_typeBtn->setBackgroundColor(LQRedPacketStyle::kGold);
    m_typeBtn->setTitleColor(kHeaderRed);
    m_typeBtn->titleLabel()->setFont(ui::Font::bold(11));
    m_typeBtn->setTitle(kBadgeDefault);
    m_typeBtn->setUserInteractionEnabled(false);
    m_packetTitleLb = std::make_shared<ui::Label>(QRectF(0, 164, w, 20));
    m_packetTitleLb->setTextAlignment(Qt::AlignCenter);
    m_packetTitleLb->setFont(ui::Font::system(13));
    m_packetTitleLb->setTextColor(QColor(255, 255, 255, 204));
    m_contentLabel = std::make_shared<ui::Label>(QRectF(20, 192, w - 40, 40));
    m_contentLabel->setTextAlignment(Qt::AlignCenter);
    m_contentLabel->setNumberOfLines(2);
    m_contentLabel->setFont(ui::Font::system(16));
    m_contentLabel->setTextColor(LQRedPacketStyle::kGold);
    // Holds the table and takes the rest of the page under the header; initUI sizes the table from
    // it.
    m_userListBackgtound = std::make_shared<ui::View>(
        QRectF(0, kHeaderHeight, w, page.bounds().height() - kHeaderHeight));
    for (const ui::View::Ptr &child : std::initializer_list<ui::View::Ptr> { m_portraitImageView,
             m_nickNameBtn, m_typeBtn, m_packetTitleLb, m_contentLabel, m_userListBackgtound })
        page.addSubview(child);

    // Together with the start at w / 2 + 40, this puts the badge 60 right of the middle: x 247.5
    // on a page 375 wide.
    m_typeBtn->setX(m_typeBtn->frame().x() + kBadgeShift);
    m_packetTitleLb->setText(QStringLiteral("%1红包").arg(QStringLiteral("耀耀")));
}

// Fills the views before they are seen and sets the start of the entrance: the name and message
// grow to kPopScale while the badge is hidden. popIn later undoes both, so the two methods must
// change the same properties.
void LQRedPacketDetailViewController::viewWillAppear(bool animated)
{
    LQBaseViewController::viewWillAppear(animated);
    // Comes first, since it gives the labels the texts that are then animated.
    initUI();
    m_typeBtn->setCornerRadius(3);
    m_typeBtn->setClipsToBounds(true);
    m_typeBtn->setAlpha(0);
    const auto pop = QTransform::fromScale(kPopScale, kPopScale);
    ui::ViewAnimation::animate(kPopSec, [this, pop] {
        m_nickNameBtn->setTransform(pop);
        m_contentLabel->setTransform(pop);
    });
}

// The second part of the entrance starts kSettleDelayMs after the screen has appeared. The timer's
// handle is kept in a member.
void LQRedPacketDetailViewController::viewDidAppear(bool animated)
{
    LQBaseViewController::viewDidAppear(animated);
    m_settleTimer = platform::RunLoop::main().after(kSettleDelayMs, [this] { popIn(); });
}

// Brings the name and message back to normal size, and fades the badge in while it makes the first
// half of a full turn about its vertical axis. The second half is started from the end of the
// first.
void LQRedPacketDetailViewController::popIn()
{
    ui::ViewAnimation::animate(kPopSec, [this] {
        m_nickNameBtn->setTransform({});
        m_contentLabel->setTransform({});
    });
    ui::ViewAnimation::animate(kBadgeTurnSec, [this] { m_typeBtn->setAlpha(1); });
    auto half = std::make_shared<ui::BasicAnimation>(QStringLiteral("transform.rotation.y"));
    half->fromValue = 0.0;
    half->toValue = M_PI;
    half->durationSec = kBadgeTurnSec;
    // Holds the badge at half a turn after the first animation ends; without this it would jump
    // back to 0 before the second half begins.
    half->fillMode = ui::Animation::FillMode::Forwards;
    half->removedOnCompletion = false;
    half->didStop = [this](bool finished) {
        // A turn that was cut short does not go on to its second half.
        if (!finished)
            return;
        // Starts where the first half stopped and ends at 2π, which looks the same as no rotation,
        // so nothing has to be held afterwards.
        auto rest = std::make_shared<ui::BasicAnimation>(QStringLiteral("transform.rotation.y"));
        rest->fromValue = M_PI;
        rest->toValue = 2 * M_PI;
        rest->durationSec = kBadgeTurnSec;
        ui::LayerAnimator::shared().add(*m_typeBtn, rest, kBadgeTurnKey);
    };
    ui::LayerAnimator::shared().add(*m_typeBtn, half, kBadgeTurnKey);
}

// Runs at each appearance, so the contents are read again from the source each time, while the
// table is made only once.
void LQRedPacketDetailViewController::initUI()
{
    if (!m_userListTableView) {
        m_userListTableView = std::make_shared<ui::TableView>(m_userListBackgtound->bounds());
        m_userListTableView->registerClass(LQRedPacketDetailTableViewCell::kReuseIdentifier,
            [](const QString &id) { return std::make_shared<LQRedPacketDetailTableViewCell>(id); });
        m_userListTableView->setAllowsSelection(false);
        m_userListTableView->setBackgroundColor(Qt::transparent);
        m_userListTableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
        m_userListTableView->setShowsVerticalScrollIndicator(false);
        m_userListTableView->setShowsHorizontalScrollIndicator(false);
        m_userListTableView->setDataSource(this);
        m_userListTableView->setDelegate(this);
        m_userListBackgtound->addSubview(m_userListTableView);
    }
    m_portraitImageView->setCornerRadius(m_portraitImageView->bounds().width() / 2);
    m_portraitImageView->setClipsToBounds(true);
    // The presence of a chat message decides the mode. Without one, m_detailModel must have been
    // set by initWithDetailModel.
    if (m_singelChatModel)
        fillSingleChat();
    else
        fillRoom();
    // Must follow the fill, as the row count and the cells come from m_rows.
    m_userListTableView->reloadData();
}

void LQRedPacketDetailViewController::showHeader(const QString &face, const QString &nickname)
{
    LQImageViewWebImage::setWebImageWithSubURLString(*m_portraitImageView, face, ui::Image());
    m_nickNameBtn->setTitle(ui::UserText::name(nickname));
}

// Shows the packet between two people. The message and both uids come from the opener's public
// fields, so they must be set before the screen appears; the type, time and amount come from the
// chat message.
void LQRedPacketDetailViewController::fillSingleChat()
{
    const LQSingleChatMessageModel &model = *m_singelChatModel;
    m_contentLabel->setText(content);
    // The numbers differ from the room's: here 2 is "令" and 1 is "普", while fillRoom uses "1" for
    // "令".
    const qint64 type = model.type.toLongLong();
    if (type == 2)
        m_typeBtn->setTitle(QStringLiteral("令"));
    else if (type == 1)
        m_typeBtn->setTitle(QStringLiteral("普"));
    const Person sender = detailPerson(fromUID);
    showHeader(sender.face, sender.nickname);
    const Person receiver = detailPerson(toUID);
    // One receiver makes one row, and best stays false, as there is no one to compare with.
    m_rows = { { .face = receiver.face,
        .nickname = receiver.nickname,
        .time
        = LQTimeLabelFormatHelper::getTimeLabelFormatWithTimestamp(model.time, kRowTimeFormat),
        .amount = model.num } };
    // A single row needs neither a summary above it nor scrolling.
    m_userListTableView->setTableHeaderView(nullptr);
    m_userListTableView->setScrollEnabled(false);
}

// Shows a room packet from the detail model: the header from its own fields, then one row per
// grabber in the order of grabedList. Keeping that order matters, because m_bestIndex is a
// position in that list.
void LQRedPacketDetailViewController::fillRoom()
{
    const LQRedPacketDetailModel &detail = *m_detailModel;
    showHeader(detail.face, detail.nickname);
    m_contentLabel->setText(detail.msg);
    if (detail.type == QLatin1String("0"))
        m_typeBtn->setTitle(QStringLiteral("随"));
    else if (detail.type == QLatin1String("1"))
        m_typeBtn->setTitle(QStringLiteral("令"));
    // The rows from an earlier appearance go first, or the grabbers would be listed twice.
    m_rows.clear();
    for (int i = 0; i < detail.grabedList.size(); ++i) {
        const QVariantMap entry = detail.grabedList.at(i).toMap();
        // Turns an entry's value into text through Conversions, whatever type the dictionary
        // holds.
        const auto text = [&entry](const char *key) {
            return Conversions::stringWithObject(entry.value(QString::fromLatin1(key)));
        };
        m_rows.push_back({ .face = text("face"),
            .nickname = text("nickname"),
            .time = text("grabtime"),
            .amount = text("num"),
            .best = i == m_bestIndex });
    }
    const qreal w = view()->bounds().width();
    auto header = std::make_shared<ui::View>(QRectF(0, 0, w, kSummaryHeight));
    auto summary = std::make_shared<ui::Label>(QRectF(10, 14, w, 30));
    summary->setFont(ui::Font::system(14));
    summary->setTextColor(kSummaryGrey);
    summary->setText(m_summary);
    auto line = std::make_shared<ui::View>(QRectF(0, kSummaryHeight, w, 0.5));
    line->setBackgroundColor(kSummaryLine);
    header->addSubview(summary);
    header->addSubview(line);
    m_userListTableView->setTableHeaderView(header);
}

void LQRedPacketDetailViewController::viewDidLayoutSubviews()
{
    LQBaseViewController::viewDidLayoutSubviews();
    // A layout pass can come before initUI has made the table. The width follows the page, the
    // height the list area.
    if (m_userListTableView)
        m_userListTableView->setFrame(
            QRectF(0, 0, view()->bounds().width(), m_userListBackgtound->bounds().height()));
}

// The opener's callback, if set, runs before the dismissal starts, so it must not count on the
// screen being gone.
void LQRedPacketDetailViewController::onClickClose()
{
    if (didDismiss)
        didDismiss();
    dismissViewController(true);
}

int LQRedPacketDetailViewController::numberOfRowsInSection(ui::TableView &, int)
{
    return int(m_rows.size());
}

// The row is checked against m_rows before use; a cell outside that range is returned without
// being filled.
ui::TableViewCell::Ptr LQRedPacketDetailViewController::cellForRowAtIndexPath(
    ui::TableView &table, const ui::IndexPath &path)
{
    auto cell = std::dynamic_pointer_cast<LQRedPacketDetailTableViewCell>(
        table.dequeueReusableCell(LQRedPacketDetailTableViewCell::kReuseIdentifier, path));
    if (cell && path.row >= 0 && size_t(path.row) < m_rows.size())
        cell->setRow(m_rows[size_t(path.row)]);
    return cell;
}

qreal LQRedPacketDetailViewController::heightForRowAtIndexPath(
    ui::TableView &, const ui::IndexPath &)
{
    return LQRedPacketDetailTableViewCell::kRowHeight;
}
