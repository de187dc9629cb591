#pragma once

#include "View.h"

namespace ui
{
class Button;
class Label;
} // namespace ui

// A 30-point strip over the input bar: a round portrait, a name and one line
// of text (a reply tip).
class LQInputTipView : public ui::View
{
public:
    LQInputTipView(
        const QRectF &frame, const QString &face, const QString &name, const QString &content);
    static std::shared_ptr<LQInputTipView> tipViewWithFrame(
        const QRectF &frame, const QString &face, const QString &name, const QString &content);

    void setupName(const QString &name, const QString &face, const QString &content);

    QString face() const { return m_face; }
    QString name() const { return m_name; }
    QString content() const { return m_contentText; }
    ui::Button &portraitBtn() const { return *m_portrait; }
    ui::Button &nameBtn() const { return *m_nameBtn; }
    ui::Label &contentLabel() const { return *m_content; }

private:
    void layoutStrip();

    QString m_face;
    QString m_name;
    QString m_contentText;
    std::shared_ptr<ui::Button> m_portrait;
    std::shared_ptr<ui::Button> m_nameBtn;
    std::shared_ptr<ui::Label> m_content;
};
