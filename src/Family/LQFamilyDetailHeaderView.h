#pragma once

#include "LQFamilyModel.h"

#include "View.h"

#include <functional>
#include <memory>

namespace ui
{
class ImageView;
class Label;
} // namespace ui

// The family detail's header: the family's logo, its trophy count with a
// row of cups, and its host (head, name, level) whose tap opens the host.
// The row holds at most as many cups as fit the screen's width; the text
// keeps the full count.
class LQFamilyDetailHeaderView : public ui::View
{
public:
    static constexpr qreal kCupSide = 30;

    explicit LQFamilyDetailHeaderView(const QRectF &frame = {});

    // The host's record; null or empty leaves the header reset.
    void setupHeadViewWithModel(const std::shared_ptr<LQFamilyModel> &model);
    void setupCupNumberViewWithNumber(qint64 number);
    void onClickHost();
    // How many cups a row of the screen's width holds.
    static int cupsThatFit(qint64 number);

    const std::shared_ptr<LQFamilyModel> &hostModel() const { return m_hostModel; }
    ui::ImageView &familyLogoImageView() const { return *m_familyLogoImageView; }
    ui::Label &cubNumberLabel() const { return *m_cubNumberLabel; }
    ui::ImageView &familyHostFaceImageView() const { return *m_familyHostFaceImageView; }
    ui::ImageView &levelImageView() const { return *m_levelImageView; }
    ui::Label &levLabel() const { return *m_levLabel; }
    ui::Label &hostNameLabel() const { return *m_hostNameLabel; }
    ui::ImageView &hostImageView() const { return *m_hostImageView; }
    ui::View &hostArea() const { return *m_hostArea; }
    ui::View *cupNumberView() const { return m_cupNumberView.get(); }

    std::function<void(const QString &uid)> hostClickHandler;

    void layoutSubviews() override;

private:
    void reset();

    std::shared_ptr<LQFamilyModel> m_hostModel;
    std::shared_ptr<ui::ImageView> m_familyLogoImageView;
    std::shared_ptr<ui::Label> m_cubNumberLabel;
    std::shared_ptr<ui::View> m_cupNumberView;
    std::shared_ptr<ui::View> m_hostArea;
    std::shared_ptr<ui::ImageView> m_familyHostFaceImageView;
    std::shared_ptr<ui::ImageView> m_hostImageView;
    std::shared_ptr<ui::Label> m_hostNameLabel;
    std::shared_ptr<ui::ImageView> m_levelImageView;
    std::shared_ptr<ui::Label> m_levLabel;
};
