#pragma once

#include "LQBoardModel.h"
#include "View.h"

#include <array>
#include <functional>

namespace ui
{
class Button;
class ImageView;
class Label;
} // namespace ui
class LQRoundRectLabel;

// The podium of a board list: places 1 to 3 of the ranking on their
// pedestals, and the period buttons (total, weekly | yesterday, today) that
// switch the list to another board of the same family. Board types: 1-4 rich
// total/week/yesterday/today, 11-14 charm, 21-22 fans, 31-32 family.
class LQVevOzevBoardHeaderView : public ui::View
{
public:
    enum Period { Total = 0, Weekly = 1, Yesterday = 2, Today = 3 };
    using ClickHandler = std::function<void(const QString &uid)>;
    using PeriodHandler = std::function<void(ui::Button &button, int boardType)>;

    // One podium place's views.
    struct Place {
        std::shared_ptr<ui::View> view;
        std::shared_ptr<ui::ImageView> bgImageView;
        std::shared_ptr<ui::ImageView> faceImageView;
        std::shared_ptr<ui::Label> nicknameLabel;
        std::shared_ptr<ui::Button> scoreBtn;
        std::shared_ptr<ui::ImageView> rankImageView;
        std::shared_ptr<LQRoundRectLabel> levBtn;
        std::shared_ptr<LQBoardModel> model;
    };

    explicit LQVevOzevBoardHeaderView(const QRectF &frame);

    // The board type a period button leads to from the shown one.
    static int boardTypeForPeriod(int boardType, Period period);

    int boardType() const { return m_boardType; }
    // The pedestals of the type's family; a type of no family keeps them.
    void setBoardType(int boardType);
    // Fills the place named by the row's rankId; other ranks change nothing.
    void setupTopWithModel(const std::shared_ptr<LQBoardModel> &model);
    // Fills the place named by a family row's rank with its logo, name and change.
    void setupFamilyTopWithModel(const std::shared_ptr<LQBoardModel> &model);
    void clearTopView();

    void showBoardTimeOption(bool show);
    void setRightSubTypeBtnHide(bool hide);
    // An empty title leaves that button's title as it was.
    void setupFirstTimeOption(const QString &first, const QString &second);
    // Selects one period button and clears the others.
    void selectPeriod(Period period);
    void clearPeriods();

    ClickHandler clickHandler;
    PeriodHandler clickBoardSubTypeBtn;

    // place 1, 2 or 3
    Place &place(int rank) { return m_places.at(size_t(rank - 1)); }
    const Place &place(int rank) const { return m_places.at(size_t(rank - 1)); }
    ui::Button &periodButton(Period period) const { return *m_periods.at(size_t(period)); }
    std::shared_ptr<LQBoardModel> top1Model() const { return m_places[0].model; }

    void onClickTop(int rank);
    void onClickPeriod(Period period);

    void layoutSubviews() override;

private:
    Place makePlace(int rank);
    Place *placeFor(const QString &rank);
    void placeViews(Place &place, qreal width);

    int m_boardType = 11;
    std::array<Place, 3> m_places;
    std::array<std::shared_ptr<ui::Button>, 4> m_periods;
    std::shared_ptr<ui::View> m_separatorView;
    std::shared_ptr<ui::View> m_separatorViewRight;
};
