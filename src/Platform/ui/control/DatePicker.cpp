/*
 * Keeps one date in step with three wheels. A turned wheel comes in through didSelectRow(), is
 * made into a valid date within the range, and goes back to the wheels through showDate() before
 * the handler hears of it. Rows are offsets: years from the minimum year, months and days from 1.
 */
#include "DatePicker.h"

#include "RunLoop.h"

#include <QDateTime>

#include <algorithm>

namespace ui
{

DatePicker::DatePicker(const QRectF &frame)
    : View(frame)
    , m_date(QDateTime::fromMSecsSinceEpoch(platform::RunLoop::main().epochMs()).date())
{
    m_wheels = std::make_shared<PickerView>(bounds());
    m_wheels->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    addSubview(m_wheels);
    m_wheels->setDelegate(this);
    m_wheels->setDataSource(this);
    m_date = clamped(m_date);
    showDate(false);
}

void DatePicker::layoutSubviews()
{
    m_wheels->setFrame(bounds());
}

int DatePicker::numberOfRows(PickerView &, int component)
{
    switch (component) {
    case Year:
        // Both end years count: 1900 to 2100 gives 201 rows.
        return m_maximum.year() - m_minimum.year() + 1;
    case Month:
        return 12;
    default:
        // Depends on the current month, so the day wheel is reloaded when the date changes.
        return m_date.daysInMonth();
    }
}

QString DatePicker::titleForRow(PickerView &, int row, int component)
{
    switch (component) {
    case Year:
        return QStringLiteral("%1年").arg(m_minimum.year() + row);
    case Month:
        return QStringLiteral("%1月").arg(row + 1);
    default:
        return QStringLiteral("%1日").arg(row + 1);
    }
}

void DatePicker::didSelectRow(PickerView &, int row, int component)
{
    int year = m_date.year();
    int month = m_date.month();
    int day = m_date.day();
    if (component == Year)
        year = m_minimum.year() + row;
    else if (component == Month)
        month = row + 1;
    else
        day = row + 1;
    // Must come before the date is built: turning 31 January 2023 to February gives 28, whereas an
    // invalid 31 February would make clamped() return the minimum.
    day = std::min(day, QDate(year, month, 1).daysInMonth());
    m_date = clamped(QDate(year, month, day));
    showDate(true);
    // Runs after the wheels are set, even if clamping brought back the earlier date.
    if (m_onChange)
        m_onChange(*this);
}

QDate DatePicker::clamped(const QDate &date) const
{
    if (!date.isValid())
        return m_minimum;
    // std::clamp needs ordered ends; with a maximum before the minimum, every date becomes the
    // minimum.
    return std::clamp(date, m_minimum, std::max(m_minimum, m_maximum));
}

void DatePicker::setDate(const QDate &date, bool animated)
{
    m_date = clamped(date);
    showDate(animated);
}

void DatePicker::setMinimumDate(const QDate &date)
{
    if (!date.isValid())
        return;
    m_minimum = date;
    m_date = clamped(m_date);
    // Year rows count from the minimum, so they are rebuilt before rows are selected.
    m_wheels->reloadAllComponents();
    showDate(false);
}

void DatePicker::setMaximumDate(const QDate &date)
{
    if (!date.isValid())
        return;
    m_maximum = date;
    m_date = clamped(m_date);
    m_wheels->reloadAllComponents();
    showDate(false);
}

void DatePicker::showDate(bool animated)
{
    // Reloaded first, so that the day row selected below exists in the new month.
    m_wheels->reloadComponent(Day);
    m_wheels->selectRow(m_date.year() - m_minimum.year(), Year, animated);
    m_wheels->selectRow(m_date.month() - 1, Month, animated);
    m_wheels->selectRow(m_date.day() - 1, Day, animated);
}

} // namespace ui
