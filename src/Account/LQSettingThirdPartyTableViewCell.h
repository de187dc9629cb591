#pragma once

#include "View.h"

#include <functional>
#include <memory>

namespace ui
{
class Button;
class ImageView;
class Label;
} // namespace ui

// The strip of bound social accounts: three columns, QQ, WeChat and Weibo,
// each a head button (tags 1, 2, 3: the platform numbers of the social
// login), a name and a badge. It starts with every badge hidden and every
// head button pressable; the settings cell fills the bound columns.
class LQSettingThirdPartyTableViewCell : public ui::View
{
public:
    enum Platform { QQ = 1, Wechat = 2, Weibo = 3 };
    static constexpr qreal kHeight = 50;

    explicit LQSettingThirdPartyTableViewCell(const QRectF &frame = {});

    ui::Button *headerButton(int tag) const;
    ui::Label *nameLabel(int tag) const;
    ui::ImageView *badgeImageView(int tag) const;

    // Shows a bound account in its column; the head stops taking touches.
    void showAccount(int tag, const QString &facePath, const QString &nickname);

    std::function<void(int tag)> clickBolck;

    void layoutSubviews() override;

private:
    struct Column {
        std::shared_ptr<ui::Button> head;
        std::shared_ptr<ui::Label> name;
        std::shared_ptr<ui::ImageView> badge;
    };
    const Column *column(int tag) const;

    Column m_columns[3];
};
