/*
 * Keeps what chat rows share: the message with its side and text, a failed mark made on first
 * need, and the bubble outline. setupCellWithSingleChatModel fills the message part, and setIsFail
 * shows or hides the mark independently of it. A tap on the mark goes to the virtual
 * onClickFailTipButton, which only logs here, so a subclass can override it.
 */
#include "LQChatBaseCell.h"

#include "Font.h"
#include "LQButton.h"
#include "LQCacheDataShare.h"
#include "LQUserInfosModel.h"
#include "Log.h"

LQChatBaseCell::LQChatBaseCell(const QString &reuseIdentifier)
    : ui::TableViewCell(Style::Default, reuseIdentifier)
{
    setBackgroundColor(Qt::transparent);
    contentView().setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
}

int LQChatBaseCell::sideForUid(const QString &uid)
{
    // With no signed-in user or an empty uid the message counts as someone else's.
    const auto user = LQCacheDataShare::shareStore()->userDetailInfo();
    return user && !uid.isEmpty() && uid == user->uid ? 1 : 0;
}

void LQChatBaseCell::setupCellWithSingleChatModel(std::shared_ptr<LQSingleChatMessageModel> model)
{
    singelChatModel = std::move(model);
    // A null model resets the side and the text, so a reused cell does not keep the previous
    // row's.
    side = singelChatModel ? sideForUid(singelChatModel->uid) : 0;
    currentString = singelChatModel ? singelChatModel->content : QString();
}

LQButton &LQChatBaseCell::failedTip()
{
    if (!m_failedTip) {
        m_failedTip = std::make_shared<LQButton>(QRectF(0, 0, kFailMarkSize, kFailMarkSize));
        m_failedTip->setTitle(QStringLiteral("!"));
        m_failedTip->setTitleColor(Qt::white);
        m_failedTip->titleLabel()->setFont(ui::Font::system(14));
        m_failedTip->setBackgroundColor(Qt::red);
        // Half of 15 is 7.5, which makes the square a circle.
        m_failedTip->setCornerRadius(kFailMarkSize / 2);
        m_failedTip->setClipsToBounds(true);
        m_failedTip->addTarget(ui::Control::TouchUpInside, [this](ui::Control &) { onClickFailTipButton(); });
    }
    return *m_failedTip;
}

bool LQChatBaseCell::hasFailMark() const
{
    return m_failedTip && m_failedTip->superview() == &contentView();
}

void LQChatBaseCell::setIsFail(bool fail)
{
    m_isFail = fail;
    if (fail) {
        if (!hasFailMark()) {
            // Called to create the button, which is null until the first failure. It is kept after
            // removal and used again.
            failedTip();
            contentView().addSubview(m_failedTip);
        }
    } else if (m_failedTip) {
        m_failedTip->removeFromSuperview();
    }
}

void LQChatBaseCell::onClickFailTipButton()
{
    LQLog(QStringLiteral("点击发送失败按钮"));
}

QPainterPath LQChatBaseCell::chatBackgroundPath(const QRectF &rect, qreal radius, int side)
{
    // The radius is limited to half of each side so that arcs cannot overlap: 15 on a 40 by 20
    // bubble becomes 10.
    const qreal r = std::min({radius, rect.width() / 2, rect.height() / 2});
    const qreal d = 2 * r;
    const bool squareLeft = side == 0;
    // Clockwise from the top left; the top corner on the sender's side stays square.
    QPainterPath path;
    if (squareLeft) {
        path.moveTo(rect.topLeft());
        path.lineTo(rect.right() - r, rect.top());
        // Qt counts angles counter-clockwise from three o'clock, so each sweep of -90 turns a
        // corner clockwise. arcTo also draws the straight edge up to where its arc starts.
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
        path.closeSubpath();
    } else {
        path.lineTo(rect.left(), rect.top() + r);
        path.arcTo(QRectF(rect.left(), rect.top(), d, d), 180, -90);
        path.closeSubpath();
    }
    return path;
}
