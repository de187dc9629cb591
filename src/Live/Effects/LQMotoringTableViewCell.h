#pragma once

#include "ActivityIndicator.h"
#include "ImageView.h"
#include "LQZoneMotoringModel.h"
#include "Label.h"
#include "TableViewCell.h"

// One vehicle of the garage: its picture, name, "price currency way" and the
// mark of the current one, or a spinner while it is being made current.
class LQMotoringTableViewCell : public ui::TableViewCell
{
public:
    static constexpr auto kReuseId = "LQMotoringTableViewCell";
    static constexpr qreal kRowHeight = 100;

    explicit LQMotoringTableViewCell(
        Style style = Style::Default, const QString &reuseIdentifier = {});

    void setModel(const std::shared_ptr<LQZoneMotoringModel> &model);
    const std::shared_ptr<LQZoneMotoringModel> &model() const { return m_model; }

    ui::ImageView &motoringImageView() const { return *m_motoringImageView; }
    ui::Label &motoringNameLabel() const { return *m_motoringNameLabel; }
    ui::Label &motoringDescriptionLabel() const { return *m_motoringDescriptionLabel; }
    ui::ImageView &selectedImageView() const { return *m_selectedImageView; }
    ui::ActivityIndicator &loadingView() const { return *m_loadingView; }

    void layoutSubviews() override;

private:
    std::shared_ptr<LQZoneMotoringModel> m_model;
    std::shared_ptr<ui::ImageView> m_motoringImageView;
    std::shared_ptr<ui::Label> m_motoringNameLabel;
    std::shared_ptr<ui::Label> m_motoringDescriptionLabel;
    std::shared_ptr<ui::ImageView> m_selectedImageView;
    std::shared_ptr<ui::ActivityIndicator> m_loadingView;
};
