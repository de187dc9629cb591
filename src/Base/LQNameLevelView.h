#pragma once

#include "LQLevelDataModel.h"
#include "View.h"

#include <QColor>

namespace ui
{
class Label;
}
class LQFillImageButton;

// A nickname written in its level's colour, with a badge beside it: the
// level's icon (type 1) or a number on a rounded background (type 2), or
// nothing (type 0). Colours and icons come from the level table.
class LQNameLevelView : public ui::View
{
public:
    enum LevelType : unsigned { None = 0, Icon = 1, Number = 2 };
    enum Alignment : unsigned { Leading = 0, Center = 1, Trailing = 2 };

    explicit LQNameLevelView(const QRectF &frame = {});

    void setDataWithName(const QString &name, const QString &level, const QColor &defaultNameColor);
    void setDataWithName(
        const QString &name, const QString &level, bool icon, const QColor &defaultNameColor);
    void setDataWithName(const QString &name, const QString &level, const QString &number,
        const QColor &defaultNameColor);
    void setDataWithName(const QString &name, const QString &level, const char *number,
        const QColor &defaultNameColor)
    {
        setDataWithName(name, level, QString::fromUtf8(number), defaultNameColor);
    }
    // The core setter; the others choose the type.
    void setDataWithName(const QString &name, const QString &level, const QString &number,
        unsigned levelType, const QColor &defaultNameColor);
    // Font, badge size and shape, and placement.
    void updateFrame();
    // Over a picture (a blurred head): the name on a veil that keeps its
    // level's colour readable whatever the picture shows (LQColor::scrimUnder).
    void setOnPicture(bool onPicture);
    ui::View *nameScrim() const { return m_scrim.get(); }

    unsigned alignment() const { return m_alignment; }
    void setAlignment(unsigned alignment);
    qreal fontsize() const { return m_fontsize; }
    void setFontsize(qreal size);
    QColor textColor() const { return m_textColor; }
    QColor levelColor() const { return m_levelColor; }
    void setLevelColor(const QColor &color) { m_levelColor = color; }
    unsigned levelType() const { return m_levelType; }
    std::shared_ptr<LQLevelDataModel> levelModel() const { return m_levelModel; }
    ui::Label *nameLabel() const { return m_nameLabel.get(); }
    LQFillImageButton *levelButton() const { return m_levelButton.get(); }
    // Which placement is active: 0 leading, 1 centre, 2 trailing, -1 none
    // (an unknown alignment; the content then stays at the leading edge).
    int activePlacement() const { return m_alignment <= Trailing ? int(m_alignment) : -1; }

    void layoutSubviews() override;

private:
    QSizeF badgeSize() const;

    std::shared_ptr<ui::View> m_view;
    std::shared_ptr<ui::Label> m_nameLabel;
    std::shared_ptr<ui::View> m_scrim; // none unless on a picture
    std::shared_ptr<LQFillImageButton> m_levelButton;
    std::shared_ptr<LQLevelDataModel> m_levelModel;
    QColor m_textColor;
    QColor m_levelColor;
    unsigned m_levelType = None;
    unsigned m_alignment = Leading;
    qreal m_fontsize = 0;
    qreal m_badgeHeight = 0;
    QSizeF m_nameSize;
};
