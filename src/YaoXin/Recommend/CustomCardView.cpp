#include "CustomCardView.h"

#include "Button.h"
#include "Font.h"
#include "ImageView.h"
#include "LQCacheDataShare.h"
#include "LQColor.h"
#include "LQImageViewWebImage.h"
#include "LQLevelDataModel.h"
#include "LQRecommendStyle.h"
#include "Label.h"
#include "UserText.h"
#include "WebImageTypes.h"

#include <algorithm>

namespace
{
constexpr qreal kInset = 10;
constexpr qreal kPictureBottom = 90;
constexpr QRectF kNameFrame { 5, 5, 50, 20 };
constexpr qreal kLevelSide = 15;
constexpr qreal kLevelGap = 3;
constexpr qreal kLevelY = 7;
constexpr qreal kHeartRatio = 0.7;
constexpr qreal kStripAlpha = 0.32;
constexpr qreal kNameSize = 14;
constexpr qreal kInfoSize = 12;
constexpr qreal kChangeSize = 15;
const QString kLevelZero = QStringLiteral("0");
} // namespace

CustomCardView::CustomCardView(const QRectF &frame)
    : ui::View(frame)
{
    loadComponent();
}

void CustomCardView::loadComponent()
{
    m_imageView = std::make_shared<ui::ImageView>();
    m_bottomView = std::make_shared<ui::View>();
    m_loveBtn = ui::Button::create(ui::Button::Type::Custom);
    m_changeBtn = ui::Button::create(ui::Button::Type::Custom);
    m_nameLabel = std::make_shared<ui::Label>();
    m_levelImage = std::make_shared<ui::ImageView>();
    m_ageLabel = std::make_shared<ui::Label>();
    m_sexLabel = std::make_shared<ui::Label>();
    m_addressLabel = std::make_shared<ui::Label>();
    m_messageView = std::make_shared<ui::View>();
    m_nameLabel->setFont(ui::Font::system(kNameSize));
    m_nameLabel->setTextColor(Qt::black);
    for (const auto &label : { m_ageLabel, m_sexLabel, m_addressLabel }) {
        label->setFont(ui::Font::system(kInfoSize));
        label->setTextColor(Qt::white);
    }
    for (const auto &label : { m_nameLabel, m_ageLabel, m_sexLabel, m_addressLabel })
        label->setAdjustsFontSizeToFitWidth(true);
    for (const auto &view : std::initializer_list<ui::View::Ptr> {
             m_nameLabel, m_levelImage, m_ageLabel, m_sexLabel, m_addressLabel })
        m_messageView->addSubview(view);
    m_imageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    m_imageView->setBackgroundColor(Qt::white);
    m_imageView->setClipsToBounds(true);
    m_changeBtn->setTitle(kChangeTitle);
    m_changeBtn->setTitleColor(Qt::black);
    m_changeBtn->titleLabel()->setFont(ui::Font::system(kChangeSize, ui::Font::Weight::Light));
    addSubview(m_imageView);
    addSubview(m_bottomView);
    m_bottomView->addSubview(m_loveBtn);
    m_bottomView->addSubview(m_changeBtn);
    addSubview(m_messageView);
    m_messageView->setBackgroundColor(QColor::fromRgbF(0, 0, 0, kStripAlpha));
    setBackgroundColor(Qt::white);
}

void CustomCardView::setChangeBtn(std::shared_ptr<ui::Button> button)
{
    if (m_changeBtn)
        m_changeBtn->removeFromSuperview();
    m_changeBtn = std::move(button);
    if (m_changeBtn)
        m_bottomView->addSubview(m_changeBtn);
    setNeedsLayout();
}

void CustomCardView::installData(const LQRecommendedPtr &model)
{
    if (!model)
        return;
    LQImageViewWebImage::setWebImageWithSubURLString(
        *m_imageView, model->face, ui::Image::named(LQRecommendStyle::kFacePlaceholder));
    m_loveBtn->setBackgroundImage(ui::Image::named(LQRecommendStyle::kHeartImage));
    m_remModel = model;
    setMessageViewData();
}

void CustomCardView::setMessageViewData()
{
    LQRecommendedModel &model = *m_remModel;
    if (!m_levelDic)
        m_levelDic = LQCacheDataShare::shareStore()->levelModelDict();
    const auto entry = std::dynamic_pointer_cast<LQLevelDataModel>(m_levelDic->value(model.level));
    m_levelImage->setContentMode(ui::ContentMode::ScaleAspectFit);
    // A level missing from the table names in white, as level "0" does, not in the clear colour.
    m_nameLabel->setTextColor(model.level == kLevelZero || !entry
            ? QColor(Qt::white)
            : LQColor::colorWithHex(entry->color));
    if (entry && !entry->icon.isEmpty())
        LQImageViewWebImage::setWebImageWithSubURLString(
            *m_levelImage, entry->icon, ui::Image(), ui::WebImageOption::HighPriority);
    else
        m_levelImage->setImage(ui::Image());
    m_nameLabel->setText(ui::UserText::name(model.nickname));
    m_nameLabel->setFrame(kNameFrame);
    m_nameLabel->sizeToFit();
    const QRectF name = m_nameLabel->frame();
    m_levelImage->setFrame(QRectF(name.right() + kLevelGap, kLevelY, kLevelSide, kLevelSide));
    m_sexLabel->setText(model.sex == QLatin1String("1") ? kMan : kWoman);
    m_sexLabel->setFrame(QRectF(kNameFrame.x(), name.bottom() + kGap, 0, 0));
    m_sexLabel->sizeToFit();
    if (model.age == kLevelZero)
        model.age = QString();
    m_ageLabel->setText(model.age);
    m_ageLabel->setFrame(QRectF(m_sexLabel->frame().right() + kGap, m_sexLabel->frame().y(), 0, 0));
    m_ageLabel->sizeToFit();
    m_addressLabel->setText(model.addr);
    // Without an age the place follows the age label's (empty) right edge, no second gap.
    const qreal addressX = m_ageLabel->frame().right() + (model.age.isEmpty() ? 0 : kGap);
    m_addressLabel->setFrame(QRectF(addressX, m_sexLabel->frame().y(), 0, 0));
    m_addressLabel->sizeToFit();
    setNeedsLayout(); // the strip fits the lines
}

void CustomCardView::layoutSubviews()
{
    const qreal width = bounds().width();
    const qreal height = bounds().height();
    m_imageView->setFrame(QRectF(kInset, kInset, width - 2 * kInset, height - kPictureBottom));
    // The strip sits on the picture's lower edge and holds both its lines
    // (white text below the picture would vanish into the white bar).
    const qreal strip = std::max(kStripHeight, m_sexLabel->frame().bottom() + kGap);
    const QRectF picture = m_imageView->frame();
    m_messageView->setFrame(
        QRectF(picture.left(), picture.bottom() - strip, picture.width(), strip));
    m_bottomView->setFrame(QRectF(0, height - kBarHeight, width, kBarHeight));
    if (m_changeBtn)
        m_changeBtn->setFrame(QRectF(width - kBarHeight, 0, kBarHeight, kBarHeight));
    const qreal heart = kHeartRatio * kBarHeight;
    m_loveBtn->setFrame(QRectF(0, 0, heart, heart));
    m_loveBtn->setCenter(QPointF(width / 2, kBarHeight / 2));
}
