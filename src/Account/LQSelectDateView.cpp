/*
 * Wraps one date wheel in a shared bottom sheet and passes dates in and out as text. showPicker
 * sets the wheel and then presents the sheet, and a turn of the wheel goes to valueChanged.
 * getFormatDate and setDefaultDate use the same pattern, so a text from one can be read by the
 * other.
 */
#include "LQSelectDateView.h"

#include "RunLoop.h"

#include <QCoreApplication>
#include <QDateTime>

namespace
{
std::shared_ptr<LQSelectDateView> &sharedDateView()
{
    static std::shared_ptr<LQSelectDateView> view;
    return view;
}
} // namespace

LQSelectDateView::LQSelectDateView()
{
    m_datePicker = std::make_shared<ui::DatePicker>(wheelFrame());
    m_datePicker->setBackgroundColor(Qt::white);
    // Both limits come from one reading of the clock, so they are exactly kDaysBack days apart.
    const QDate today = QDateTime::fromMSecsSinceEpoch(platform::RunLoop::main().epochMs()).date();
    m_datePicker->setMinimumDate(today.addDays(-kDaysBack));
    m_datePicker->setMaximumDate(today);
    m_datePicker->setValueChangedHandler([this](ui::DatePicker &) { valueChanged(); });
    addSubview(m_datePicker);
}

LQSelectDateView &LQSelectDateView::getInstance()
{
    auto &view = sharedDateView();
    if (!view) {
        // Views must go before the application object does.
        static const bool cleanup = [] {
            if (QCoreApplication::instance())
                qAddPostRoutine(&LQSelectDateView::resetInstance);
            return true;
        }();
        (void)cleanup;
        view = std::make_shared<LQSelectDateView>();
    }
    return *view;
}

void LQSelectDateView::resetInstance()
{
    if (auto &view = sharedDateView()) {
        view->removeFromSuperview();
        view.reset();
    }
}

void LQSelectDateView::showPickerWithDate(const QString &date, ClickBlock clickBlock)
{
    getInstance().showPicker(date, std::move(clickBlock));
}

void LQSelectDateView::dismissPiker()
{
    // Qualified to reach the base method; the plain name would call this static one again.
    getInstance().LQBottomPickerView::dismissPiker();
}

void LQSelectDateView::showPicker(const QString &date, ClickBlock clickBlock)
{
    // An empty date moves the wheel to the default, while present still receives the empty text.
    setDefaultDate(date.isEmpty() ? kDefaultDate : date);
    present(date, std::move(clickBlock));
}

QString LQSelectDateView::getFormatDate(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

void LQSelectDateView::setDefaultDate(const QString &text)
{
    // An impossible date such as "2001-02-30" parses as invalid and leaves the wheel where it was.
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (date.isValid())
        m_datePicker->setDate(date, false);
}

QString LQSelectDateView::currentText() const
{
    return getFormatDate(m_datePicker->date());
}
