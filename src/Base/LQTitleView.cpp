/*
 * Builds a row of text buttons with a small dot under the selected one. The factory sets the
 * defaults and calls sizeToTitleButton, which creates the buttons once and on later layouts only
 * repositions them and fits the frame. A tap and setSelectedTitleViewButton both go through select
 * and slideDotTo; a tap can also bounce the button, reports its tag, and holds m_isClick while the
 * dot slides. Tags are indexes into m_buttons, and both the selection and the dot's position
 * depend on that.
 */
#include "LQTitleView.h"

#include "Button.h"
#include "Font.h"
#include "KeyframeAnimation.h"
#include "Label.h"
#include "LayerAnimator.h"
#include "ViewAnimation.h"

namespace
{
constexpr qint64 kDefaultTextSize = 18;
constexpr qreal kDefaultSpace = 20;
constexpr qreal kDotSize = 5;
constexpr qreal kDotRise = 4; // the dot's top sits this far above the titles' bottom
constexpr qreal kSlideSec = 0.25;
constexpr qreal kBounceSec = 1.0;
constexpr qreal kNormalTitleAlpha = 0.8;
} // namespace

LQTitleView::Ptr LQTitleView::initTitleViewWithArray(const QStringList &titles)
{
    // The view has to live in a shared_ptr, because the click handler calls weak_from_this().
    auto view = std::make_shared<LQTitleView>();
    view->m_textSize = kDefaultTextSize;
    view->m_space = kDefaultSpace;
    view->m_isShowSlider = true;
    view->m_isShakeAnimation = true;
    view->setBackgroundColor(Qt::transparent);
    // Comes after the defaults, since the sizing reads the text size and the space.
    view->sizeToTitleButton(titles);
    return view;
}

ui::Label &LQTitleView::selectPoint()
{
    // Creates the dot on first use; code that must not create one tests m_selectPoint instead.
    if (!m_selectPoint) {
        m_selectPoint = std::make_shared<ui::Label>(QRectF(0, 0, kDotSize, kDotSize));
        m_selectPoint->setBackgroundColor(Qt::white);
        m_selectPoint->setCornerRadius(kDotSize / 2);
        m_selectPoint->setClipsToBounds(true);
        addSubview(m_selectPoint);
    }
    return *m_selectPoint;
}

void LQTitleView::setTextSize(qint64 size)
{
    m_textSize = size;
    setNeedsLayout();
}

void LQTitleView::setSpace(qreal space)
{
    m_space = space;
    setNeedsLayout();
}

void LQTitleView::setIsShowSlider(bool show)
{
    m_isShowSlider = show;
    setNeedsLayout();
}

void LQTitleView::sizeToTitleButton(const QStringList &titles)
{
    // Titles count only while there are no buttons; a later call with other titles just lays out
    // the existing row.
    const bool build = m_buttons.empty() && !titles.isEmpty();
    if (build) {
        for (qsizetype i = 0; i < titles.size(); ++i) {
            auto button = ui::Button::create(ui::Button::Type::Custom);
            button->setTag(int(i));
            button->setTitle(titles[i], ui::Control::Normal);
            button->setTitleColor(Qt::white, ui::Control::Selected);
            button->setTitleColor(
                QColor::fromRgbF(1, 1, 1, kNormalTitleAlpha), ui::Control::Normal);
            button->addTarget(ui::Control::TouchUpInside, [this](ui::Control &sender) {
                onClickTitleBtn(static_cast<ui::Button *>(&sender));
            });
            addSubview(button);
            m_buttons.push_back(button);
        }
        // m_lastBtn must name the selected button from the start, because select() toggles both
        // states.
        m_buttons.front()->setSelected(true);
        m_lastBtn = m_buttons.front().get();
    }
    // Lays the titles out in a row and fits the view around them, once: a
    // size that passed through each title's end would change on every pass
    // and ask for the next one (a layout every frame).
    qreal x = 0;
    // Ends as the right edge of the last title, without the space after it: widths 40 and 60 with
    // a space of 20 give 120.
    QSizeF fitted;
    const QFont font = ui::Font::system(qreal(m_textSize));
    for (const auto &button : m_buttons) {
        ui::Label &title = *button->titleLabel();
        if (title.font() != font)
            title.setFont(font);
        button->sizeToFit();
        const QRectF f = button->frame();
        button->setFrame(QRectF(x, f.y(), f.width(), f.height()));
        fitted = QSizeF(button->frame().right(), f.height());
        x += f.width() + m_space;
    }
    if (!m_buttons.empty())
        setFrame(QRectF(frame().topLeft(), fitted));
    // The dot is placed only when the buttons are built, so later layouts do not pull it away from
    // the selected title. With the first button's bottom at 30, its centre is at 30 - 4 + 2.5 =
    // 28.5 and its top at 26.
    if (build) {
        const ui::Button &first = *m_buttons.front();
        ui::Label &dot = selectPoint();
        dot.setCenter(
            QPointF(first.center().x(), first.frame().bottom() - kDotRise + kDotSize / 2));
    }
}

void LQTitleView::layoutSubviews()
{
    if (m_selectPoint && !m_isShowSlider)
        m_selectPoint->setHidden(true);
    sizeToTitleButton();
}

qreal LQTitleView::dotCenterX(const ui::Button &button) const
{
    // The selected button's own width stands for every title before it: exact
    // when the titles are equally wide, as the screens use them.
    const qreal width = button.frame().width();
    // For width 40, space 20 and tag 2 this gives 20 + 60 * 2 = 140, the middle of a third title
    // that spans 120 to 160.
    return width / 2 + (width + m_space) * button.tag();
}

void LQTitleView::slideDotTo(const ui::Button &button, std::function<void(bool)> completion)
{
    // Without a dot the completion is never called, so a caller that waits for it must handle this
    // case itself.
    if (!m_selectPoint)
        return;
    const QPointF to(dotCenterX(button), m_selectPoint->center().y());
    auto dot = m_selectPoint;
    ui::ViewAnimation::animate(
        kSlideSec, [dot, to] { dot->setCenter(to); }, std::move(completion));
}

void LQTitleView::select(ui::Button *button)
{
    // Tapping the selected title again must change nothing, as a toggle would deselect it.
    // Toggling works only while m_lastBtn alone is selected.
    if (m_lastBtn && m_lastBtn->tag() != button->tag()) {
        button->setSelected(!button->isSelected());
        m_lastBtn->setSelected(!m_lastBtn->isSelected());
    }
    m_lastBtn = button;
}

void LQTitleView::onClickTitleBtn(ui::Button *button)
{
    if (!button)
        return;
    // Set before the callback runs, so with a dot present a setSelectedTitleViewButton call made
    // from it, or during the slide, is ignored.
    m_isClick = true;
    if (m_isShakeAnimation)
        addAnimationShakeToView(*button);
    select(button);
    // The slide can finish after the view is gone, so the completion checks this before touching a
    // member.
    std::weak_ptr<View> self = weak_from_this();
    slideDotTo(*button, [this, self](bool) {
        if (!self.expired())
            m_isClick = false;
    });
    if (!m_selectPoint)
        m_isClick = false; // nothing slides
    // During the callback m_selectedIndex still holds the previous index; the new one is the
    // argument.
    if (titleViewClickBlock)
        titleViewClickBlock(button->tag());
    m_selectedIndex = button->tag();
}

void LQTitleView::setSelectedTitleViewButton(qint64 index)
{
    if (m_isClick || index < 0 || index >= qint64(m_buttons.size()))
        return;
    select(m_buttons[size_t(index)].get());
    // select() has just made m_lastBtn the target. This path neither bounces the button nor runs
    // titleViewClickBlock.
    slideDotTo(*m_lastBtn, {});
    m_selectedIndex = index;
}

void LQTitleView::setTextColor(const QColor &color, unsigned state)
{
    for (const auto &button : m_buttons)
        button->setTitleColor(color, state);
}

void LQTitleView::addAnimationShakeToView(ui::View &view)
{
    auto bounce = std::make_shared<ui::KeyframeAnimation>("transform.scale");
    // The swings around normal size shrink from 20% to 5% and end on exactly 1.0.
    bounce->values = { 1.2, 0.8, 1.15, 0.85, 1.1, 0.9, 1.05, 0.95, 1.0 };
    bounce->durationSec = kBounceSec;
    bounce->timingFunction = ui::TimingFunction::named(ui::TimingFunction::Name::EaseOut);
    bounce->repeatCount = 1;
    ui::LayerAnimator::shared().add(view, bounce);
}
