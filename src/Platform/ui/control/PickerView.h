#pragma once

#include "AnimatableContent.h"
#include "View.h"

#include <optional>

#include <vector>

namespace ui
{

class PickerView;

class PickerViewDataSource
{
public:
    virtual ~PickerViewDataSource() = default;
    virtual int numberOfComponents(PickerView &picker) = 0;
    virtual int numberOfRows(PickerView &picker, int component) = 0;
    virtual QString titleForRow(PickerView &picker, int row, int component) = 0;
};

// Optional news and questions; a width of 0 or less shares the width equally.
class PickerViewDelegate
{
public:
    virtual ~PickerViewDelegate() = default;
    virtual void didSelectRow(PickerView &, int row, int component) { }
    virtual qreal widthForComponent(PickerView &, int component) { return 0; }
};

// Wheels of rows side by side; the row in the middle band of each wheel is
// its selection. A vertical pan turns the wheel it starts on and lets it
// settle on the nearest row; a tap on a row above or below turns it there.
// A mouse wheel or touchpad over a wheel turns it a row for each notch (or a
// row's height of touchpad travel).
// A turning wheel is a layer animation of its "wheel.<component>" position.
class PickerView : public View, public AnimatableContent
{
public:
    static constexpr qreal kRowHeight = 32;
    static constexpr qreal kDefaultHeight = 216;
    static constexpr qint64 kSettleDurationMs = 200;

    explicit PickerView(const QRectF &frame);
    ~PickerView() override;

    void setDataSource(PickerViewDataSource *source);
    void setDelegate(PickerViewDelegate *delegate) { m_delegate = delegate; }
    void reloadAllComponents();
    void reloadComponent(int component);

    int numberOfComponents() const { return int(m_wheels.size()); }
    int numberOfRowsInComponent(int component) const;
    int selectedRowInComponent(int component) const;
    // From code: the delegate is not told.
    void selectRow(int row, int component, bool animated);
    QRectF componentRect(int component) const;
    // Where a row of a wheel stands now (tests tap it).
    QRectF rowRect(int row, int component) const;

    void draw(QPainter &painter, const QRectF &rect) override;
    bool scrollWheel(const QPointF &delta) override;

    std::optional<AnimationValue> modelValue(const QString &keyPath) const override;
    void setPresentationValue(const QString &keyPath, const AnimationValue &value) override;
    void clearPresentationValues() override;

private:
    struct Wheel {
        int rows = 0;
        int selected = 0;
        qreal position = 0; // the row at the centre, fractional while dragged
        std::optional<qreal> shown; // the position drawn while turning
        qreal drawnPosition() const { return shown.value_or(position); }
    };
    static QString wheelKey(int component);
    int wheelOf(const QString &keyPath) const;
    // Stops a turning wheel where it is drawn.
    void stopWheel(int component);
    int componentAt(qreal x) const;
    void turn(int component, int row, bool animated, bool notify);
    void panned();
    void tapped(const QPointF &point);

    PickerViewDataSource *m_source = nullptr;
    PickerViewDelegate *m_delegate = nullptr;
    std::vector<Wheel> m_wheels;
    std::shared_ptr<class PanGestureRecognizer> m_pan;
    int m_panComponent = -1;
    qreal m_panStart = 0;
    // Wheel travel not yet turned into a row, and the wheel it is for.
    qreal m_wheelTravel = 0;
    int m_wheelComponent = -1;
};

} // namespace ui
