#include "LQRechargeTableViewCell.h"

#include "Button.h"
#include "Font.h"
#include "ImageView.h"
#include "LQPaymentStyle.h"
#include "LQRechargeDataModel.h"
#include "Label.h"
#include "MappedPixels.h"

#include <QPainter>

namespace
{

constexpr qreal kCellInset = 15;
constexpr qreal kAmountWidth = 80;
constexpr qreal kAmountHeight = 30;
constexpr qreal kBadgeSide = 22;
constexpr int kDiamondFontSize = 17;
constexpr int kBonusFontSize = 12;

bool rechargeIsTrue(const QString &value)
{
    const QString v = value.trimmed().toLower();
    return v == "1" || v == "true" || v == "yes";
}

// The "荐" badge of a product on sale.
ui::Image rechargeBadge()
{
    QImage picture = ui::blankImage(QSize(int(kBadgeSide * 2), int(kBadgeSide * 2)));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(LQPaymentStyle::kOrange);
    painter.drawEllipse(picture.rect());
    painter.setPen(Qt::white);
    painter.setFont(ui::Font::bold(kBadgeSide));
    painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("荐"));
    return ui::Image(picture, 2);
}

} // namespace

LQRechargeTableViewCell::LQRechargeTableViewCell(const QString &reuseIdentifier)
    : ui::TableViewCell(Style::Default, reuseIdentifier)
{
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Qt::transparent);
    m_diamondButton = std::make_shared<ui::Button>();
    m_diamondButton->setTitleColor(Qt::black);
    m_diamondButton->titleLabel()->setFont(
        ui::Font::system(kDiamondFontSize, ui::Font::Weight::Bold));
    m_diamondButton->setUserInteractionEnabled(false);
    m_diamondButton->setContentHorizontalAlignment(ui::Control::HorizontalAlignment::Left);
    m_amountButton = std::make_shared<ui::Button>();
    m_amountButton->setTitleColor(LQPaymentStyle::kOrange);
    m_amountButton->setBorderColor(LQPaymentStyle::kOrange);
    m_amountButton->setBorderWidth(1);
    m_amountButton->setCornerRadius(kAmountHeight / 2);
    m_amountButton->setUserInteractionEnabled(false);
    m_freenumLabel = std::make_shared<ui::Label>();
    m_freenumLabel->setFont(ui::Font::system(kBonusFontSize));
    m_recommImageView = std::make_shared<ui::ImageView>();
    static const ui::Image badge = rechargeBadge();
    m_recommImageView->setImage(badge);
    m_recommImageView->setHidden(true);
    for (const ui::View::Ptr &child : std::initializer_list<ui::View::Ptr> {
             m_diamondButton, m_amountButton, m_freenumLabel, m_recommImageView })
        contentView().addSubview(child);
}

void LQRechargeTableViewCell::setModel(const std::shared_ptr<LQRechargeDataModel> &model)
{
    m_model = model;
    if (!model)
        return;
    m_diamondButton->setTitle(QStringLiteral("%1 橙钻").arg(model->diamond.toLongLong()));
    m_amountButton->setTitle(QStringLiteral("¥%1").arg(model->amount));
    if (model->addnum.toDouble() > 0) {
        m_freenumLabel->setText(QStringLiteral("送%1橙钻").arg(model->addnum));
        m_freenumLabel->setTextColor(LQPaymentStyle::kOrange);
    } else if (model->freenum.toDouble() > 0) {
        m_freenumLabel->setText(QStringLiteral("送%1耀币").arg(model->freenum));
        m_freenumLabel->setTextColor(LQPaymentStyle::kGrayText);
    } else {
        m_freenumLabel->setText(QString());
        m_freenumLabel->setTextColor(Qt::white);
    }
    m_recommImageView->setHidden(!rechargeIsTrue(model->sale));
    setNeedsLayout();
}

void LQRechargeTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const QRectF bounds = contentView().bounds();
    const qreal mid = bounds.height() / 2;
    m_recommImageView->setFrame(QRectF(kCellInset, mid - kBadgeSide / 2, kBadgeSide, kBadgeSide));
    const qreal textLeft = kCellInset + kBadgeSide + 8;
    m_diamondButton->setFrame(QRectF(textLeft, mid - 24, 160, 26));
    m_freenumLabel->setFrame(QRectF(textLeft, mid + 2, 160, 18));
    m_amountButton->setFrame(QRectF(bounds.width() - kCellInset - kAmountWidth,
        mid - kAmountHeight / 2, kAmountWidth, kAmountHeight));
}
