/*
 * Keeps one message per chat row, either one-to-one or room, and supplies the parts such rows
 * share. Each setup call stores its model, drops the other kind and derives side and text, with
 * side 1 when the uid matches the signed-in user. The room views and the failed mark are built on
 * first need and then kept. Room setup hides portrait and name, and the next layout pass shows
 * them. The owner badge depends on that pass, because setupRoomOwner leaves it invisible while the
 * portrait is hidden.
 */
#include "LQChatBaseCell.h"

#include "Font.h"
#include "ImageView.h"
#include "LQButton.h"
#include "LQCacheDataShare.h"
#include "LQUserInfosModel.h"
#include "Log.h"
#include "UserText.h"

LQChatBaseCell::LQChatBaseCell(const QString &reuseIdentifier)
    : ui::TableViewCell(Style::Default, reuseIdentifier)
{
    setBackgroundColor(Qt::transparent);
    contentView().setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
}

int LQChatBaseCell::sideForUid(const QString &uid)
{
    const auto user = LQCacheDataShare::shareStore()->userDetailInfo();
    // With no signed-in user the row falls to side 0. So does an empty uid, which could otherwise
    // equal an empty stored one.
    return user && !uid.isEmpty() && uid == user->uid ? 1 : 0;
}

namespace
{
constexpr qreal kNameFontSize = 12;
const QColor kNameColour(0x77, 0x77, 0x77);
const QRectF kNameFrame(15, 3, 100, 20);
const QSizeF kNameMeasureBox(100, 30);
constexpr qreal kOwnerBadgeGap = 75;
const QSizeF kOwnerBadgeSize(28.5, 13);
} // namespace

void LQChatBaseCell::setupCellWithSingleChatModel(std::shared_ptr<LQSingleChatMessageModel> model)
{
    isBarChat = false;
    barChatModel.reset();
    singelChatModel = std::move(model);
    // Reads the member because the parameter was emptied by the move. A null model gives side 0
    // and empty text.
    side = singelChatModel ? sideForUid(singelChatModel->uid) : 0;
    currentString = singelChatModel ? singelChatModel->content : QString();
}

void LQChatBaseCell::setupCellWithBarChatModel(std::shared_ptr<RoomChatModel> model)
{
    // Must come first, since the portrait and name button are dereferenced below.
    makeRoomViews();
    isBarChat = true;
    singelChatModel.reset();
    barChatModel = std::move(model);
    side = barChatModel ? sideForUid(barChatModel->uid) : 0;
    currentString = barChatModel ? barChatModel->msg : QString();
    m_portrait->setHidden(true);
    m_nameBtn->setTitle(barChatModel ? ui::UserText::name(barChatModel->nickname) : QString());
}

void LQChatBaseCell::makeRoomViews()
{
    // The three room views are made together, so the portrait alone tells whether they exist.
    if (m_portrait)
        return;
    m_portrait = std::make_shared<LQButton>(QRectF(10, 5, 0, 0));
    m_portrait->setBackgroundImage(ui::Image::named(QStringLiteral("icon_head_default")));
    m_portrait->setClipsToBounds(true);
    // The model is read at click time, so a reused cell reports the uid of the line it holds now.
    m_portrait->addTarget(ui::Control::TouchUpInside, [this](ui::Control &) {
        if (delegate && barChatModel)
            delegate->cellDidClickPortraitUID(*this, barChatModel->uid);
    });
    m_nameBtn = std::make_shared<LQButton>(kNameFrame);
    m_nameBtn->setTitleColor(kNameColour);
    m_nameBtn->titleLabel()->setFont(ui::Font::system(kNameFontSize));
    m_nameBtn->setContentHorizontalAlignment(ui::Control::HorizontalAlignment::Left);
    m_nameBtn->addTarget(ui::Control::TouchUpInside, [this](ui::Control &) {
        if (delegate && barChatModel)
            delegate->cellDidClickNickName(*this, m_nameBtn->title(), barChatModel->uid);
    });
    m_ownerBadge = std::make_shared<ui::ImageView>(QRectF(120, 3, 57, 26));
    m_ownerBadge->setImage(ui::Image::named(QStringLiteral("icon_owner")));
    m_ownerBadge->setAlpha(0);
    for (ui::View *view :
        { static_cast<ui::View *>(m_portrait.get()), static_cast<ui::View *>(m_nameBtn.get()) })
        view->setHidden(true);
    contentView().addSubview(m_portrait);
    contentView().addSubview(m_nameBtn);
    contentView().addSubview(m_ownerBadge);
}

LQButton &LQChatBaseCell::portrait()
{
    makeRoomViews();
    return *m_portrait;
}

LQButton &LQChatBaseCell::nameBtn()
{
    makeRoomViews();
    return *m_nameBtn;
}

ui::ImageView &LQChatBaseCell::isOwnerImageView()
{
    makeRoomViews();
    return *m_ownerBadge;
}

void LQChatBaseCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    // isBarChat is public and may be set before the views exist, hence the second test.
    if (isBarChat && m_portrait) {
        m_portrait->setHidden(false);
        m_nameBtn->setHidden(false);
    }
}

void LQChatBaseCell::setupRoomOwner(const QString &ownerUid)
{
    if (!m_ownerBadge)
        return;
    // Cleared before the tests so that a reused cell does not keep the badge of an earlier owner's
    // line.
    m_ownerBadge->setAlpha(0);
    if (m_portrait->isHidden() || !barChatModel || barChatModel->uid != ownerUid)
        return;
    m_ownerBadge->setAlpha(1);
    const QSizeF name = QFontMetricsF(m_nameBtn->titleLabel()->font(), ui::Font::layoutDevice())
                            .boundingRect(QRectF(QPointF(), kNameMeasureBox), Qt::TextWordWrap,
                                barChatModel->nickname)
                            .size();
    // The gap is added to the measured text width: a name 40 wide puts the badge at x 115. The y
    // of 3 is provisional, as the next line centres the badge on the name button.
    m_ownerBadge->setFrame(QRectF(QPointF(name.width() + kOwnerBadgeGap, 3), kOwnerBadgeSize));
    m_ownerBadge->setCenter(QPointF(m_ownerBadge->center().x(), m_nameBtn->center().y()));
}

LQButton &LQChatBaseCell::failedTip()
{
    if (!m_failedTip) {
        m_failedTip = std::make_shared<LQButton>(QRectF(0, 0, kFailMarkSize, kFailMarkSize));
        m_failedTip->setTitle(QStringLiteral("!"));
        m_failedTip->setTitleColor(Qt::white);
        m_failedTip->titleLabel()->setFont(ui::Font::system(14));
        m_failedTip->setBackgroundColor(Qt::red);
        m_failedTip->setCornerRadius(kFailMarkSize / 2);
        m_failedTip->setClipsToBounds(true);
        // Goes through the virtual handler, so a subclass override receives the click.
        m_failedTip->addTarget(
            ui::Control::TouchUpInside, [this](ui::Control &) { onClickFailTipButton(); });
    }
    return *m_failedTip;
}

bool LQChatBaseCell::hasFailMark() const
{
    // A mark that was made but later detached does not count.
    return m_failedTip && m_failedTip->superview() == &contentView();
}

void LQChatBaseCell::setIsFail(bool fail)
{
    m_isFail = fail;
    if (fail) {
        if (!hasFailMark()) {
            // Called only to create the button; attaching it is left to the next line.
            failedTip();
            contentView().addSubview(m_failedTip);
        }
    } else if (m_failedTip) {
        // Detached but kept, so a later failure shows the same button again.
        m_failedTip->removeFromSuperview();
    }
}

void LQChatBaseCell::onClickFailTipButton()
{
    LQLog(QStringLiteral("点击发送失败按钮"));
}

QPainterPath LQChatBaseCell::chatBackgroundPath(const QRectF &rect, qreal radius, int side)
{
    // Limits the radius to half the shorter side so that corner arcs cannot overlap: a 40 by 20
    // rect with radius 15 gets 10.
    const qreal r = std::min({ radius, rect.width() / 2, rect.height() / 2 });
    const qreal d = 2 * r;
    const bool squareLeft = side == 0;
    // Clockwise from the top left; the top corner on the sender's side stays square.
    QPainterPath path;
    if (squareLeft) {
        path.moveTo(rect.topLeft());
        path.lineTo(rect.right() - r, rect.top());
        // Qt measures arc angles anticlockwise from three o'clock, so a sweep of -90 from 90 runs
        // clockwise from the top to the right edge.
        path.arcTo(QRectF(rect.right() - d, rect.top(), d, d), 90, -90);
    } else {
        path.moveTo(rect.left() + r, rect.top());
        path.lineTo(rect.topRight());
    }
    path.lineTo(rect.right(), rect.bottom() - r);
    path.arcTo(QRectF(rect.right() - d, rect.bottom() - d, d, d), 0, -90);
    path.lineTo(rect.left() + r, rect.bottom());
    path.arcTo(QRectF(rect.left(), rect.bottom() - d, d, d), 270, -90);
    if (squareLeft) {
        // Closing draws the left edge up to the square corner where the path began.
        path.closeSubpath();
    } else {
        path.lineTo(rect.left(), rect.top() + r);
        path.arcTo(QRectF(rect.left(), rect.top(), d, d), 180, -90);
        path.closeSubpath();
    }
    return path;
}
