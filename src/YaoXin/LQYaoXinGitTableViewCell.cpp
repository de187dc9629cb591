#include "LQYaoXinGitTableViewCell.h"

#include "Font.h"
#include "ImageView.h"
#include "LQCacheDataShare.h"
#include "LQImageViewWebImage.h"
#include "LQLevelTable.h"
#include "LQNameLevelView.h"
#include "LQYaoXinStyle.h"
#include "Label.h"
#include "WebImageTypes.h"

namespace
{
constexpr qreal kGiftNameFontSize = 16;
constexpr qreal kDetailFontSize = 13;
constexpr qreal kGiftTimeFontSize = 12;
constexpr qreal kIconSide = 14;
constexpr qreal kTextGap = 10;
constexpr qreal kGiftRightMargin = 10;
constexpr qreal kSeparatorHeight = 0.5;
const QColor kDetailText { 0x66, 0x66, 0x66 };

QString currencyName(const QString &giveCurrency)
{
    switch (giveCurrency.toInt()) {
    case 2:
        return QStringLiteral("耀币");
    case 3:
        return QStringLiteral("橙钻");
    case 4:
        return QStringLiteral("耀券");
    default:
        return {};
    }
}
} // namespace

LQYaoXinGitTableViewCell::LQYaoXinGitTableViewCell(const QString &reuseIdentifier)
    : ui::TableViewCell(Style::Default, reuseIdentifier)
{
    m_userPicView = std::make_shared<ui::ImageView>();
    m_userPicView->setContentMode(ui::ContentMode::ScaleAspectFill);
    m_userPicView->setClipsToBounds(true);
    m_levelIcon = std::make_shared<ui::ImageView>();
    m_levelName = std::make_shared<LQNameLevelView>();
    m_levelName->setFontsize(kGiftNameFontSize);
    m_giftDetail = std::make_shared<ui::Label>();
    m_giftDetail->setFont(ui::Font::system(kDetailFontSize));
    m_giftDetail->setTextColor(kDetailText);
    m_duration = std::make_shared<ui::Label>();
    m_duration->setFont(ui::Font::system(kGiftTimeFontSize));
    m_duration->setTextColor(LQYaoXinStyle::kTimeText);
    m_separator = std::make_shared<ui::View>();
    m_separator->setBackgroundColor(LQYaoXinStyle::kSeparator);
    for (const ui::View::Ptr &view : std::initializer_list<ui::View::Ptr> {
             m_userPicView, m_levelIcon, m_levelName, m_giftDetail, m_duration, m_separator })
        contentView().addSubview(view);
}

QString LQYaoXinGitTableViewCell::giftDetailText(
    const LQGiftModel &gift, const LQGiftDataModel *entry)
{
    const QString currency = entry ? currencyName(entry->givecurrency) : QString();
    if (currency.isEmpty() || entry->giveprice.isEmpty())
        return QStringLiteral("送您[%1x%2]").arg(gift.giftName, gift.num);
    const qint64 gain
        = LQGiftDataModel::integerValue(entry->giveprice) * LQGiftDataModel::integerValue(gift.num);
    return QStringLiteral("送您[%1x%2],您获得[%3+%4]")
        .arg(gift.giftName, gift.num, currency)
        .arg(gain);
}

void LQYaoXinGitTableViewCell::setGiftModel(const std::shared_ptr<LQGiftModel> &model)
{
    m_giftModel = model;
    if (!model)
        return;
    if (model->gid.isNull())
        model->gid = QStringLiteral("");
    const auto entry
        = LQCacheDataShare::shareStore()->giftModelArrayIndex().find<LQGiftDataModel>(model->gid);
    m_levelModel = LQLevelTable::entryForLevel(model->level);
    const bool plainName = model->level == QLatin1String("0") || model->level == QLatin1String("2")
        || model->lev == QLatin1String("1");
    m_levelName->setDataWithName(model->nickname, model->level, model->lev, Qt::black);
    if (plainName && m_levelName->nameLabel())
        m_levelName->nameLabel()->setTextColor(Qt::black);
    m_duration->setText(model->sendTime);
    m_userPicView->setBackgroundColor(Qt::white);
    m_giftDetail->setText(giftDetailText(*model, entry.get()));
    m_loadedFace.clear();
    setNeedsLayout();
}

void LQYaoXinGitTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const qreal w = bounds().width();
    const qreal h = bounds().height();
    m_userPicView->setFrame({ kHeadX, (h - kHeadSide) / 2, kHeadSide, kHeadSide });
    const qreal textX = m_userPicView->frame().right() + kTextGap;
    m_levelIcon->setFrame({ textX, 10, kIconSide, kIconSide });
    m_levelName->setFrame({ m_levelIcon->frame().right() + 4, 7, w - textX - kIconSide - 120, 20 });
    m_duration->sizeToFit();
    m_duration->setFrame({ w - kGiftRightMargin - m_duration->frame().width(), 10,
        m_duration->frame().width(), 16 });
    m_giftDetail->setFrame({ textX, 33, w - textX - kGiftRightMargin, 18 });
    const qreal lineX = m_userPicView->frame().right() + leadingConstraint;
    const qreal lineWidth = separatorWidth > 0 ? separatorWidth : w - lineX;
    m_separator->setFrame({ lineX, h - kSeparatorHeight, lineWidth, kSeparatorHeight });
    // The pictures once per record and size: a ring of the level's colour.
    if (m_giftModel && m_loadedFace != m_giftModel->face + m_giftModel->level) {
        m_loadedFace = m_giftModel->face + m_giftModel->level;
        const QString color = m_levelModel ? m_levelModel->color : QString();
        LQImageViewWebImage::setRadiusImageWithURL(*m_userPicView, m_giftModel->face,
            { kHeadSide, kHeadSide }, LQImageViewWebImage::kHalfWidthRadius, color, 1,
            m_levelModel ? m_levelModel->level : QString(),
            ui::Image::named(LQYaoXinStyle::kHeadPlaceholder));
        if (m_levelModel)
            LQImageViewWebImage::setWebImageWithSubURLString(
                *m_levelIcon, m_levelModel->icon, ui::Image(), ui::WebImageOption::LowPriority);
    }
}
