#pragma once

#include "DatePicker.h"
#include "LQBottomPickerView.h"

#include <QDate>

// The birthday picker: one shared bottom sheet with a date wheel from 18,250
// days before its creation to the day of its creation; it answers
// "yyyy-MM-dd" texts (Gregorian calendar).
class LQSelectDateView : public LQBottomPickerView
{
public:
    static inline const QString kDefaultDate = QStringLiteral("1996-06-06");
    static constexpr qint64 kDaysBack = 18250;

    LQSelectDateView();

    static void showPickerWithDate(const QString &date, ClickBlock clickBlock);
    static LQSelectDateView &getInstance();
    static void dismissPiker();
    // Drops the shared picker (tests, and before the application goes).
    static void resetInstance();

    void showPicker(const QString &date, ClickBlock clickBlock);
    static QString getFormatDate(const QDate &date);
    // Moves the wheel to a "yyyy-MM-dd" text; anything else keeps it.
    void setDefaultDate(const QString &text);
    ui::DatePicker &datePicker() { return *m_datePicker; }

protected:
    QString currentText() const override;

private:
    std::shared_ptr<ui::DatePicker> m_datePicker;
};
