#pragma once

#include "CollectionViewCell.h"
#include "GestureRecognizer.h"
#include "LQSellGiftModel.h"
#include "TextField.h"

#include <functional>

class LQButton;
namespace ui
{
class Button;
class ImageView;
class Label;
} // namespace ui

// One gift the user may sell: its picture, name, holding and price, and the
// count to sell with minus, plus (a long press jumps to 0 or the holding) and
// a field to type it. The count stays within 0..holding; every change runs
// clickBock with it.
class LQGiftsSellCollectionViewCell : public ui::CollectionViewCell
{
public:
    static inline const QString kReuseId = QStringLiteral("LQGiftsSellCollectionViewCell");

    LQGiftsSellCollectionViewCell();

    std::function<void(qint64 count)> clickBock;

    void setSellGiftModel(const std::shared_ptr<LQSellGiftModel> &model);
    const std::shared_ptr<LQSellGiftModel> &sellGiftModel() const { return m_sellGiftModel; }

    void onMinusButtonClickAction();
    void onAddButtonClickAction();
    void onMinusButtonLongPressAction(ui::GestureRecognizer::State state);
    void onAddButtonLongPressAction(ui::GestureRecognizer::State state);
    void textFiledEditChanged();

    ui::TextField &numberTextField() const { return *m_numberTextField; }
    ui::Button &giftsNumButton() const { return *m_giftsNumButton; }
    ui::Button &giftsDiamondButton() const { return *m_giftsDiamondButton; }
    ui::Label &giftsNameLabel() const { return *m_giftsNameLabel; }
    LQButton &minusButton() const { return *m_minusButton; }
    LQButton &addButton() const { return *m_addButton; }

    void layoutSubviews() override;

private:
    void setupCountButtons();
    qint64 count() const;
    qint64 total() const;
    void showCount(qint64 count);

    std::shared_ptr<ui::ImageView> m_giftsImageView;
    std::shared_ptr<ui::Label> m_giftsNameLabel;
    std::shared_ptr<ui::Button> m_giftsNumButton;
    std::shared_ptr<ui::Button> m_giftsDiamondButton;
    std::shared_ptr<LQButton> m_minusButton;
    std::shared_ptr<LQButton> m_addButton;
    std::shared_ptr<ui::TextField> m_numberTextField;
    std::shared_ptr<ui::View> m_separator;
    std::shared_ptr<LQSellGiftModel> m_sellGiftModel;
    ui::Subscription m_editingChanged;
};
