#pragma once

#include "View.h"

#include <QVariantMap>

#include <functional>

namespace ui
{
class Button;
class ImageView;
class Label;
} // namespace ui

// The broadcaster's summary when a live ends: its duration, bonds, onlookers
// and likes over a blurred copy of the anchor's head picture. Its one button
// reports that the broadcaster is done.
class LQVideoEndView : public ui::View
{
public:
    explicit LQVideoEndView(const QRectF &frame = {});

    // "59秒", "2分钟" (minutes rounded up), "1.5小时" (whole minutes in hours).
    static QString durationText(qint64 ms);

    void updateViewWithDataDict(const QVariantMap &dict);

    std::function<void()> clickBlock;

    ui::Label &videoTimeLabel() const { return *m_videoTimeLabel; }
    ui::Label &bondLabel() const { return *m_bondLabel; }
    ui::Label &onlookersLabel() const { return *m_onlookersLabel; }
    ui::Label &likeLabel() const { return *m_likeLabel; }
    ui::ImageView &headerImageView() const { return *m_headerImageView; }
    ui::Button &backButton() const { return *m_backButton; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::ImageView> m_headerImageView;
    std::shared_ptr<ui::View> m_dimView;
    std::shared_ptr<ui::Label> m_titleLabel;
    std::shared_ptr<ui::Label> m_videoTimeLabel;
    std::shared_ptr<ui::Label> m_bondLabel;
    std::shared_ptr<ui::Label> m_onlookersLabel;
    std::shared_ptr<ui::Label> m_likeLabel;
    std::vector<std::shared_ptr<ui::Label>> m_captions;
    std::shared_ptr<ui::Button> m_backButton;
};
