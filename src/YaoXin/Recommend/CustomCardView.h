#pragma once

#include "LQModelIndex.h"
#include "LQRecommendedModel.h"
#include "View.h"

namespace ui
{
class Button;
class ImageView;
class Label;
} // namespace ui

// One card of the recommended-anchors stack: the anchor's picture with an
// information strip (name in the level's colour, level icon, sex word, age,
// place) and a bar with the heart and "换一个". The owner attaches the
// buttons' actions and may clear changeBtn (the last card shows none).
class CustomCardView : public ui::View
{
public:
    static inline const QString kChangeTitle = QStringLiteral("换一个");
    static inline const QString kMan = QStringLiteral("帅哥");
    static inline const QString kWoman = QStringLiteral("美女");
    static constexpr qreal kBarHeight = 80;
    static constexpr qreal kStripHeight = 45;
    static constexpr qreal kGap = 5;

    explicit CustomCardView(const QRectF &frame = {});

    void installData(const LQRecommendedPtr &model);
    void setMessageViewData();
    const LQRecommendedPtr &remModel() const { return m_remModel; }

    ui::Button *loveBtn() const { return m_loveBtn.get(); }
    ui::Button *changeBtn() const { return m_changeBtn.get(); }
    void setChangeBtn(std::shared_ptr<ui::Button> button);
    ui::ImageView &imageView() const { return *m_imageView; }
    ui::View &bottomView() const { return *m_bottomView; }
    ui::View &messageView() const { return *m_messageView; }
    ui::Label &nameLabel() const { return *m_nameLabel; }
    ui::ImageView &levelImage() const { return *m_levelImage; }
    ui::Label &sexLabel() const { return *m_sexLabel; }
    ui::Label &ageLabel() const { return *m_ageLabel; }
    ui::Label &addressLabel() const { return *m_addressLabel; }

    void layoutSubviews() override;

private:
    void loadComponent();

    std::shared_ptr<ui::ImageView> m_imageView;
    std::shared_ptr<ui::View> m_bottomView;
    std::shared_ptr<ui::View> m_messageView;
    std::shared_ptr<ui::Label> m_nameLabel;
    std::shared_ptr<ui::ImageView> m_levelImage;
    std::shared_ptr<ui::Label> m_sexLabel;
    std::shared_ptr<ui::Label> m_ageLabel;
    std::shared_ptr<ui::Label> m_addressLabel;
    std::shared_ptr<ui::Button> m_loveBtn;
    std::shared_ptr<ui::Button> m_changeBtn;
    std::optional<LQModelDict> m_levelDic;
    LQRecommendedPtr m_remModel;
};
