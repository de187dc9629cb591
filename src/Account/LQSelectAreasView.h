#pragma once

#include "LQBottomPickerView.h"
#include "PickerView.h"

#include <QStringList>

// The area picker: one shared bottom sheet with a province wheel and a city
// wheel over the app's list "Address" (provinces and their cities in the
// list's order); it answers "<province> <city>".
class LQSelectAreasView : public LQBottomPickerView,
                          private ui::PickerViewDataSource,
                          private ui::PickerViewDelegate
{
public:
    LQSelectAreasView();

    static void showPickerWithAreas(const QString &areas, ClickBlock clickBlock);
    static LQSelectAreasView &getInstance();
    static void dismissPiker();
    static void resetInstance();

    void showPicker(const QString &areas, ClickBlock clickBlock);
    // The first province the text begins with, then the first of its cities
    // the text ends with; a text naming no province keeps the wheels.
    void setDefaultAreas(const QString &areas);
    QString getCurrentAreas() const;
    ui::PickerView &areasPicker() { return *m_areasPickerView; }
    const QStringList &provinces() const { return m_provinceArray; }

protected:
    QString currentText() const override { return getCurrentAreas(); }

private:
    void getAreasData();
    QStringList citiesOf(int province) const;
    int numberOfComponents(ui::PickerView &) override { return 2; }
    int numberOfRows(ui::PickerView &, int component) override;
    QString titleForRow(ui::PickerView &, int row, int component) override;
    void didSelectRow(ui::PickerView &, int row, int component) override;
    qreal widthForComponent(ui::PickerView &picker, int component) override;

    std::shared_ptr<ui::PickerView> m_areasPickerView;
    QVariantList m_areas; // [{"name", "cities"}], in the list's order
    QStringList m_provinceArray;
    QStringList m_cityArray;
    int m_currentProvinceIndex = 0;
    int m_currentCityIndex = 0;
};
