/*
 * Shows one found user in a row whose three subviews are made once, in the constructor. setModel
 * only replaces their content and asks for a layout; layoutSubviews then places them from the
 * content view's current size.
 */
#include "LQOnlineSearchTableViewCell.h"

#include "Image.h"
#include "LQNameLevelView.h"
#include "LQOnlineSearchModel.h"
#include "LQUserHeaderView.h"

namespace
{
constexpr qreal kHeadX = 12;
constexpr qreal kHeadSide = 44;
constexpr qreal kOnlineNameGap = 12;
constexpr qreal kNameHeight = 24;
constexpr qreal kNameFontSize = 16;
const QColor kLine(0xe5, 0xe5, 0xe5);
} // namespace

LQOnlineSearchTableViewCell::LQOnlineSearchTableViewCell(const QString &reuseIdentifier)
    : ui::TableViewCell(Style::Default, reuseIdentifier)
    , m_headerView(std::make_shared<LQUserHeaderView>())
    , m_nameLevelView(std::make_shared<LQNameLevelView>())
    , m_line(std::make_shared<ui::View>())
{
    m_headerView->setBorder(1);
    m_nameLevelView->setFontsize(kNameFontSize);
    m_line->setBackgroundColor(kLine);
    setBackgroundColor(Qt::white);
    contentView().addSubview(m_headerView);
    contentView().addSubview(m_nameLevelView);
    contentView().addSubview(m_line);
}

void LQOnlineSearchTableViewCell::setModel(const LQOnlineSearchModel &model)
{
    // A reused cell still shows its previous user, so both the name and the picture are set on
    // every call.
    m_nameLevelView->setDataWithName(model.nickname, model.level, model.lev, QColor(Qt::black));
    m_headerView->setHeaderImageWithHeaderUrl(
        model.faceimg, ui::Image::named(QStringLiteral("icon_head_default")), model.level);
    setNeedsLayout();
}

void LQOnlineSearchTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const QRectF area = contentView().bounds();
    m_headerView->setFrame(QRectF(kHeadX, (area.height() - kHeadSide) / 2, kHeadSide, kHeadSide));
    const qreal nameX = kHeadX + kHeadSide + kOnlineNameGap;
    // In an area 320 by 60, nameX is 12 + 44 + 12 = 68 and the width 320 - 68 - 12 = 240, leaving
    // a right margin of 12.
    m_nameLevelView->setFrame(QRectF(
        nameX, (area.height() - kNameHeight) / 2, area.width() - nameX - kHeadX, kNameHeight));
    // The separator starts under the name, not the picture, and runs to the right edge.
    m_line->setFrame(QRectF(nameX, area.height() - 0.5, area.width() - nameX, 0.5));
}
