#pragma once

#include "LQNotificationObserver.h"
#include "View.h"

#include <functional>

namespace ui
{
class Button;
class ImageView;
} // namespace ui

// A spare segment bar: hot, latest, nearby, followed and welfare on a strip,
// a marker under the selected one, and the search button (tag 5). A tap on a
// segment moves the marker there in 0.35 s and selects it; every tap reports
// its button's tag. Setting the index from code moves the marker alone and
// shows the hot segment selected.
class LQVevOzevSegmentView : public ui::View
{
public:
    static constexpr int kSegments = 5;
    static constexpr int kSearchTag = 5;
    static constexpr qreal kMoveSec = 0.35;
    static inline const QString kSearchIconNotification
        = QStringLiteral("notificationDownloadSearchIconSuccess");

    explicit LQVevOzevSegmentView(const QRectF &frame = {});

    void clickOnSegment(ui::Button &button);
    void setSeleIndex(int index);
    int seleIndex() const { return m_seleIndex; }
    int seleBtnTag() const { return m_seleBtnTag; }
    std::function<void(int tag)> clickBtnBlock;

    ui::Button &segment(int tag) const { return *m_segments.at(size_t(tag)); }
    ui::Button &seleBtn() const { return *m_seleBtn; }
    ui::Button &searchBtn() const { return *m_searchBtn; }
    ui::ImageView &narrow() const { return *m_narrow; }
    ui::View &btnBackgroundView() const { return *m_btnBackgroundView; }

    void layoutSubviews() override;

private:
    void setSearchImages();
    void placeSegments();

    int m_seleBtnTag = 0;
    int m_seleIndex = 0;
    std::shared_ptr<ui::View> m_btnBackgroundView;
    std::vector<std::shared_ptr<ui::Button>> m_segments;
    std::shared_ptr<ui::Button> m_seleBtn;
    std::shared_ptr<ui::Button> m_searchBtn;
    std::shared_ptr<ui::ImageView> m_narrow;
    std::shared_ptr<ui::ImageView> m_boardNarrow;
    LQNotificationObserver m_observer;
};
