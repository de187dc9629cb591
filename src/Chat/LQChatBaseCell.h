#pragma once

#include "LQChatBaseCellDelegate.h"
#include "LQSingleChatMessageModel.h"
#include "TableViewCell.h"

#include <QPainterPath>

class LQButton;

// The base of every chat row: which side the message is drawn on, the red
// failed mark and the bubble outline the cells cut their bubbles with.
class LQChatBaseCell : public ui::TableViewCell {
public:
    static constexpr qreal kFailMarkSize = 15;

    explicit LQChatBaseCell(const QString &reuseIdentifier = {});

    // Stores the row, its side (1: sent by the signed-in user) and its text.
    virtual void setupCellWithSingleChatModel(std::shared_ptr<LQSingleChatMessageModel> model);
    virtual void setIsFail(bool fail);
    bool isFail() const { return m_isFail; }

    int side = 0;
    int tipType = 0;
    // Not owned; the cell manager clears it before it goes.
    LQChatBaseCellDelegate *delegate = nullptr;
    std::shared_ptr<LQSingleChatMessageModel> singelChatModel;
    QString currentString;
    qreal imageHeight = 0;

    LQButton &failedTip();
    bool hasFailMark() const;

    // Rounded everywhere but the top corner on the sender's side.
    static QPainterPath chatBackgroundPath(const QRectF &rect, qreal radius, int side);
    // 1 when uid is exactly the signed-in user's.
    static int sideForUid(const QString &uid);

protected:
    virtual void onClickFailTipButton();

private:
    std::shared_ptr<LQButton> m_failedTip;
    bool m_isFail = false;
};
