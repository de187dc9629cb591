#pragma once

#include "PickerView.h"

#include <QDate>

#include <functional>

namespace ui
{

// A date wheel in the Chinese order (year, month, day, as "2024年" "3月"
// "15日"), kept between a minimum and a maximum date. Turning a wheel to a
// day that does not exist takes the month's last day; a date outside the
// range turns back to the nearest end.
class DatePicker : public View, private PickerViewDataSource, private PickerViewDelegate
{
public:
    enum class Mode { Date };

    explicit DatePicker(const QRectF &frame);

    Mode mode() const { return Mode::Date; }
    QDate date() const { return m_date; }
    void setDate(const QDate &date, bool animated);
    QDate minimumDate() const { return m_minimum; }
    void setMinimumDate(const QDate &date);
    QDate maximumDate() const { return m_maximum; }
    void setMaximumDate(const QDate &date);
    void setValueChangedHandler(std::function<void(DatePicker &)> handler)
    {
        m_onChange = std::move(handler);
    }
    PickerView &wheels() { return *m_wheels; }

    void layoutSubviews() override;

private:
    enum Component { Year, Month, Day };
    int numberOfComponents(PickerView &) override { return 3; }
    int numberOfRows(PickerView &, int component) override;
    QString titleForRow(PickerView &, int row, int component) override;
    void didSelectRow(PickerView &, int row, int component) override;
    QDate clamped(const QDate &date) const;
    void showDate(bool animated);

    std::shared_ptr<PickerView> m_wheels;
    QDate m_date;
    QDate m_minimum { 1900, 1, 1 };
    QDate m_maximum { 2100, 12, 31 };
    std::function<void(DatePicker &)> m_onChange;
};

} // namespace ui
