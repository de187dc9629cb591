/*
 * Shows columns of rows that a pan, a tap, a mouse wheel or code can turn. These inputs end in
 * turn(), which stores the new selection at once and lets LayerAnimator move the drawn position
 * after it. The animator reaches that position through modelValue() and setPresentationValue(), by
 * a key that holds the column's index. Row counts are read from the data source on reload but
 * titles while drawing, so a change of rows needs a reload, and the source must live as long as it
 * is set here.
 */
#include "PickerView.h"

#include "BasicAnimation.h"
#include "Font.h"
#include "LayerAnimator.h"
#include "PanGestureRecognizer.h"
#include "TapGestureRecognizer.h"
#include "Window.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ui
{

namespace
{
const QColor kBandLineColor(0, 0, 0, 60);
const QColor kTextColor = Qt::black;
constexpr int kFontSize = 20;
// A flick is carried on for 0.1 s of its speed: 640 points a second add 64 points, which is two
// rows.
constexpr qreal kFlickRowsPerVelocity = 0.1 / PickerView::kRowHeight; // rows per (pt/s)
} // namespace

PickerView::PickerView(const QRectF &frame)
    : View(frame)
{
    setBackgroundColor(Qt::white);
    setClipsToBounds(true);
    m_pan = std::make_shared<PanGestureRecognizer>([this](GestureRecognizer &) { panned(); });
    addGestureRecognizer(m_pan);
    addGestureRecognizer(std::make_shared<TapGestureRecognizer>(
        [this](GestureRecognizer &recognizer) { tapped(recognizer.locationInView(this)); }));
}

PickerView::~PickerView()
{
    // The didStop closure of a turn captures this picker, so its animations are taken out before
    // the members go.
    LayerAnimator::shared().removeAll(*this);
}

void PickerView::setDataSource(PickerViewDataSource *source)
{
    m_source = source;
    reloadAllComponents();
}

void PickerView::reloadAllComponents()
{
    // Running turns go first, since their keys name wheels that the resize below may remove.
    LayerAnimator::shared().removeAll(*this);
    const int count = m_source ? std::max(0, m_source->numberOfComponents(*this)) : 0;
    // Wheels that remain keep their selection, which reloadComponent() then clamps to the new row
    // count.
    m_wheels.resize(count);
    for (int i = 0; i < count; ++i)
        reloadComponent(i);
    setNeedsDisplay();
}

void PickerView::reloadComponent(int component)
{
    if (component < 0 || component >= numberOfComponents() || !m_source)
        return;
    Wheel &wheel = m_wheels[component];
    wheel.rows = std::max(0, m_source->numberOfRows(*this, component));
    // Row 7 of a wheel that now has 5 rows becomes 4. Without rows it rests at 0, which
    // selectedRowInComponent() reports as -1.
    wheel.selected = std::clamp(wheel.selected, 0, std::max(0, wheel.rows - 1));
    wheel.position = wheel.selected;
    setNeedsDisplay();
}

int PickerView::numberOfRowsInComponent(int component) const
{
    return component >= 0 && component < numberOfComponents() ? m_wheels[component].rows : 0;
}

int PickerView::selectedRowInComponent(int component) const
{
    if (component < 0 || component >= numberOfComponents() || m_wheels[component].rows == 0)
        return -1;
    return m_wheels[component].selected;
}

void PickerView::selectRow(int row, int component, bool animated)
{
    turn(component, row, animated, false);
}

// The selection and model position jump to the target at once, so selectedRowInComponent() gives
// the new row while the wheel is still turning. Only the drawn position lags behind.
void PickerView::turn(int component, int row, bool animated, bool notify)
{
    if (component < 0 || component >= numberOfComponents() || m_wheels[component].rows == 0)
        return;
    Wheel &wheel = m_wheels[component];
    row = std::clamp(row, 0, wheel.rows - 1);
    // Must be read before position is overwritten, because a resting wheel draws at position. A
    // wheel caught in mid turn starts again from where it is seen.
    const qreal from = wheel.drawnPosition();
    wheel.selected = row;
    wheel.position = row;
    setNeedsDisplay();
    // With nothing to animate there is no didStop to wait for, so the delegate is told here.
    if (!animated || from == row) {
        LayerAnimator::shared().remove(*this, wheelKey(component));
        if (notify && m_delegate)
            m_delegate->didSelectRow(*this, row, component);
        return;
    }
    auto settle = std::make_shared<BasicAnimation>(wheelKey(component));
    settle->fromValue = from;
    settle->toValue = qreal(row);
    settle->durationSec = kSettleDurationMs / 1000.0;
    settle->timingFunction = TimingFunction::named(TimingFunction::Name::EaseOut);
    if (notify) {
        // The row is captured by value, so the report names the row this turn was for. A turn that
        // stops unfinished reports nothing.
        settle->didStop = [this, row, component](bool finished) {
            if (finished && m_delegate)
                m_delegate->didSelectRow(*this, row, component);
        };
    }
    LayerAnimator::shared().add(*this, settle, wheelKey(component));
}

// Columns without a width of their own share what is left: in 320 points, widths 100, 0 and 0 give
// 110 to each of the last two. Fixed columns alone are centred as a group, so two of 100 start at
// 60. When the fixed widths exceed the bounds, the share is 0 and the group sticks out on both
// sides.
QRectF PickerView::componentRect(int component) const
{
    const int count = numberOfComponents();
    if (component < 0 || component >= count)
        return {};
    std::vector<qreal> widths(count, 0);
    qreal fixed = 0;
    int flexible = 0;
    for (int i = 0; i < count; ++i) {
        widths[i]
            = m_delegate ? m_delegate->widthForComponent(const_cast<PickerView &>(*this), i) : 0;
        if (widths[i] > 0)
            fixed += widths[i];
        else
            ++flexible;
    }
    const qreal share = flexible ? std::max<qreal>(0, bounds().width() - fixed) / flexible : 0;
    const qreal used = fixed + share * flexible;
    qreal x = (bounds().width() - used) / 2;
    for (int i = 0; i < component; ++i)
        x += widths[i] > 0 ? widths[i] : share;
    return QRectF(x, 0, widths[component] > 0 ? widths[component] : share, bounds().height());
}

QRectF PickerView::rowRect(int row, int component) const
{
    const QRectF column = componentRect(component);
    if (column.isEmpty())
        return {};
    // In a picker 216 high resting at row 3, row 4 has its centre at 108 + 32 = 140.
    const qreal centreY
        = bounds().height() / 2 + (row - m_wheels[component].drawnPosition()) * kRowHeight;
    return QRectF(column.left(), centreY - kRowHeight / 2, column.width(), kRowHeight);
}

int PickerView::componentAt(qreal x) const
{
    for (int i = 0; i < numberOfComponents(); ++i) {
        const QRectF column = componentRect(i);
        // The right edge is excluded, so a point on the border of two columns belongs to the right
        // one.
        if (x >= column.left() && x < column.right())
            return i;
    }
    return -1;
}

void PickerView::panned()
{
    using State = GestureRecognizer::State;
    switch (m_pan->state()) {
    case State::Began:
        m_panComponent = componentAt(m_pan->locationInView(this).x());
        if (m_panComponent >= 0) {
            // Stopping first puts the drawn position into the model, so a wheel grabbed while
            // turning follows the finger from where it is seen.
            stopWheel(m_panComponent);
            m_panStart = m_wheels[m_panComponent].position;
        }
        break;
    case State::Changed:
        if (m_panComponent >= 0) {
            Wheel &wheel = m_wheels[m_panComponent];
            // Dragging down brings earlier rows to the middle: 48 points down from row 5 gives
            // position 3.5. The selection stays as it was until the pan ends.
            const qreal moved = m_pan->translationInView(this).y() / kRowHeight;
            wheel.position
                = std::clamp(m_panStart - moved, 0.0, qreal(std::max(0, wheel.rows - 1)));
            setNeedsDisplay();
        }
        break;
    case State::Ended:
    case State::Cancelled:
        if (m_panComponent >= 0) {
            const qreal velocity = m_pan->velocityInView(this).y();
            // Position 3.4 with an upward speed of 320 points a second aims at 4.4 and settles on
            // row 4; turn() clamps an aim beyond the ends. A cancelled pan settles the same way.
            const qreal aim = m_wheels[m_panComponent].position - velocity * kFlickRowsPerVelocity;
            turn(m_panComponent, int(std::lround(aim)), true, true);
        }
        m_panComponent = -1;
        break;
    default:
        break;
    }
}

void PickerView::tapped(const QPointF &point)
{
    const int component = componentAt(point.x());
    if (component < 0 || m_wheels[component].rows == 0)
        return;
    // Counts rows from the middle: 40 points below it is 1.25, so one row on. A tap within the
    // middle row gives 0 and does nothing.
    const int rows = int(std::lround((point.y() - bounds().height() / 2) / kRowHeight));
    if (rows != 0)
        turn(component, m_wheels[component].selected + rows, true, true);
}

bool PickerView::scrollWheel(const QPointF &delta)
{
    const Window *host = window();
    const int component
        = host ? componentAt(convertPointFrom(host->wheelLocation(), nullptr).x()) : -1;
    // Without a usable wheel under the pointer, without vertical travel or during a pan, the event
    // is left to the base class.
    if (component < 0 || m_wheels[component].rows == 0 || delta.y() == 0 || m_panComponent >= 0)
        return View::scrollWheel(delta);
    const int step = delta.y() > 0 ? 1 : -1;
    const int selected = m_wheels[component].selected;
    const bool atEnd = step > 0 ? selected >= m_wheels[component].rows - 1 : selected <= 0;
    // At the last row in the direction of travel the event goes to the base class too, and the
    // travel gathered so far is dropped.
    if (atEnd) {
        m_wheelTravel = 0;
        return View::scrollWheel(delta);
    }
    // Travel towards the other way, or over another wheel, starts afresh.
    if (component != m_wheelComponent || (m_wheelTravel > 0) != (step > 0))
        m_wheelTravel = 0;
    m_wheelComponent = component;
    m_wheelTravel += delta.y();
    // One event turns one row at most, and the rest of the travel is dropped: 20 then 15 points
    // make 35, which is one row with nothing carried over.
    if (std::abs(m_wheelTravel) >= kRowHeight) {
        m_wheelTravel = 0;
        turn(component, selected + step, true, true);
    }
    return true;
}

void PickerView::draw(QPainter &painter, const QRectF &)
{
    const qreal midY = bounds().height() / 2;
    painter.setPen(QPen(kBandLineColor, 0.5));
    painter.drawLine(
        QPointF(0, midY - kRowHeight / 2), QPointF(bounds().width(), midY - kRowHeight / 2));
    painter.drawLine(
        QPointF(0, midY + kRowHeight / 2), QPointF(bounds().width(), midY + kRowHeight / 2));
    if (!m_source)
        return;
    painter.setFont(Font::system(kFontSize));
    // For a height of 216 this is 4 + 1 = 5 rows to each side; the extra one covers a wheel
    // standing between two rows.
    const int visibleHalf = int(std::ceil(midY / kRowHeight)) + 1;
    for (int component = 0; component < numberOfComponents(); ++component) {
        const Wheel &wheel = m_wheels[component];
        const int centreRow = int(std::lround(wheel.drawnPosition()));
        for (int row = std::max(0, centreRow - visibleHalf);
             row <= std::min(wheel.rows - 1, centreRow + visibleHalf); ++row) {
            const QRectF rect = rowRect(row, component);
            const qreal distance = std::abs(rect.center().y() - midY) / midY;
            QColor color = kTextColor;
            // Opacity falls from 1 at the middle to 0.3 for a row centred on the edge, and never
            // below 0.15.
            color.setAlphaF(std::clamp(1.0 - 0.7 * distance, 0.15, 1.0));
            painter.setPen(color);
            painter.drawText(rect, Qt::AlignCenter, m_source->titleForRow(*this, row, component));
        }
    }
}

QString PickerView::wheelKey(int component)
{
    return QStringLiteral("wheel.%1").arg(component);
}

// Gives 2 for "wheel.2" when there are at least three wheels, and -1 for another prefix, a part
// that is not a number or an index out of range.
int PickerView::wheelOf(const QString &keyPath) const
{
    if (!keyPath.startsWith(u"wheel."))
        return -1;
    bool ok = false;
    const int component = keyPath.mid(6).toInt(&ok);
    return ok && component >= 0 && component < numberOfComponents() ? component : -1;
}

void PickerView::stopWheel(int component)
{
    Wheel &wheel = m_wheels[component];
    // turn() has already set position to its target, so the drawn value must be copied before
    // shown is cleared, or the wheel would jump there. The index must be valid.
    wheel.position = wheel.drawnPosition();
    LayerAnimator::shared().remove(*this, wheelKey(component));
    wheel.shown.reset();
}

std::optional<AnimationValue> PickerView::modelValue(const QString &keyPath) const
{
    const int component = wheelOf(keyPath);
    if (component < 0)
        return std::nullopt;
    return AnimationValue(m_wheels[component].position);
}

void PickerView::setPresentationValue(const QString &keyPath, const AnimationValue &value)
{
    const int component = wheelOf(keyPath);
    if (component < 0)
        return;
    Wheel &wheel = m_wheels[component];
    // Only what is drawn changes here; position keeps the target of the turn.
    wheel.shown = animationvalue::get<qreal>(value, wheel.position);
    setNeedsDisplay();
}

// The wheels fall back to position, which turn() set to the target row, so a finished wheel stays
// in place.
void PickerView::clearPresentationValues()
{
    for (Wheel &wheel : m_wheels)
        wheel.shown.reset();
    setNeedsDisplay();
}

} // namespace ui
