/*
 * Builds the picture, name and mark once, then refills them for each record and places them on
 * layout. The chosen state is kept apart from the record, so whoever reuses a cell must set both.
 * The name's colour comes from the shared level table.
 */
#include "LQRecommendedCell.h"

#include "Font.h"
#include "ImageView.h"
#include "LQCacheDataShare.h"
#include "LQColor.h"
#include "LQImageViewWebImage.h"
#include "LQLevelDataModel.h"
#include "LQRecommendStyle.h"
#include "Label.h"
#include "Log.h"
#include "UserText.h"

namespace
{
constexpr qreal kNameHeight = 18;
constexpr qreal kCellNameSize = 12;
constexpr qreal kMarkSide = 22;
constexpr qreal kMarkInset = 4;
constexpr qreal kMarkBorder = 1.0;
const QString kWhite = QStringLiteral("ffffff");
} // namespace

LQRecommendedCell::LQRecommendedCell(const QRectF &frame)
    : ui::CollectionViewCell(frame)
{
    m_faceImg = std::make_shared<ui::ImageView>();
    m_faceImg->setContentMode(ui::ContentMode::ScaleAspectFill);
    m_faceImg->setClipsToBounds(true);
    m_faceImg->setCornerRadius(4);
    m_nicknameLabel = std::make_shared<ui::Label>();
    m_nicknameLabel->setTextAlignment(Qt::AlignCenter);
    m_nicknameLabel->setFont(ui::Font::system(kCellNameSize));
    m_choosenImgView = std::make_shared<ui::ImageView>();
    m_choosenImgView->setImage(ui::Image::named(LQRecommendStyle::kChosenImage));
    m_choosenImgView->setBorderColor(LQRecommendStyle::kChosenBorder);
    m_choosenImgView->setBorderWidth(kMarkBorder);
    // Half of the 22-point side gives radius 11, a circle; it depends on layoutSubviews using the
    // same constant.
    m_choosenImgView->setCornerRadius(kMarkSide / 2);
    m_choosenImgView->setHidden(true);
    // The mark is added last so that it draws over the picture.
    for (const auto &view :
        std::initializer_list<ui::View::Ptr> { m_faceImg, m_nicknameLabel, m_choosenImgView })
        contentView().addSubview(view);
}

void LQRecommendedCell::setupCellWithModel(const LQRecommendedPtr &model)
{
    m_model = model;
    if (!model || LQBaseModel::isNullWithModel(model)) {
        LQLog(QStringLiteral("--->Cell 赋值失败，model 为空"));
        return;
    }
    if (!model->nickname.isEmpty()) {
        ui::TextAttributes name;
        name.font = ui::Font::system(kCellNameSize);
        name.foregroundColor = QColor(Qt::black);
        // A level missing from the table gives a null entry, which leaves the name black.
        const auto entry = std::dynamic_pointer_cast<LQLevelDataModel>(
            LQCacheDataShare::shareStore()->levelModelDict().value(model->level));
        // A level of 0, or one that is not a number, keeps black, and so does white in either
        // letter case, since "FFFFFF" matches kWhite here.
        if (model->level.toInt() > 0 && entry && !entry->color.isEmpty()
            && entry->color.compare(kWhite, Qt::CaseInsensitive) != 0)
            name.foregroundColor = LQColor::colorWithHex(entry->color);
        m_nicknameLabel->setAttributedText(
            ui::AttributedString(ui::UserText::name(model->nickname), name));
    }
    LQImageViewWebImage::setWebImageWithSubURLString(*m_faceImg, model->face, ui::Image());
}

void LQRecommendedCell::setIsChosen(bool chosen)
{
    m_isChosen = chosen;
    m_choosenImgView->setHidden(!chosen);
}

void LQRecommendedCell::layoutSubviews()
{
    ui::CollectionViewCell::layoutSubviews();
    const QSizeF size = bounds().size();
    // The largest square that leaves room for the name: a 100 by 110 cell gives min(100, 92) = 92,
    // placed at x = 4 with the name at y = 92. A cell lower than 18 gives 0 rather than a negative
    // side.
    const qreal face = std::max<qreal>(0, std::min(size.width(), size.height() - kNameHeight));
    m_faceImg->setFrame(QRectF((size.width() - face) / 2, 0, face, face));
    m_nicknameLabel->setFrame(QRectF(0, face, size.width(), kNameHeight));
    // Reads the picture's frame, so that must be set first. In the same example its right edge is
    // 96, and the mark starts at 96 - 22 - 4 = 70.
    m_choosenImgView->setFrame(QRectF(
        m_faceImg->frame().right() - kMarkSide - kMarkInset, kMarkInset, kMarkSide, kMarkSide));
}
