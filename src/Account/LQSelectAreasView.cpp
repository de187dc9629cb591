/*
 * Runs a shared two-wheel picker whose second wheel depends on the first. m_cityArray holds the
 * cities of the current province alone, so it must change together with m_currentProvinceIndex. A
 * text given to showPicker sets the wheels first and then goes to the base sheet; a turn of a
 * wheel updates the indexes and then reports through valueChanged.
 */
#include "LQSelectAreasView.h"

#include "LQJsonResource.h"

#include <QCoreApplication>

namespace
{
constexpr qreal kProvinceShare = 0.3;
constexpr qreal kCityShare = 0.6;

std::shared_ptr<LQSelectAreasView> &sharedAreasView()
{
    static std::shared_ptr<LQSelectAreasView> view;
    return view;
}
} // namespace

LQSelectAreasView::LQSelectAreasView()
{
    // The lists must be filled before the wheels get their data source, which reads them.
    getAreasData();
    m_areasPickerView = std::make_shared<ui::PickerView>(wheelFrame());
    m_areasPickerView->setBackgroundColor(Qt::white);
    m_areasPickerView->setDataSource(this);
    m_areasPickerView->setDelegate(this);
    addSubview(m_areasPickerView);
}

LQSelectAreasView &LQSelectAreasView::getInstance()
{
    auto &view = sharedAreasView();
    if (!view) {
        // Views must go before the application object does.
        static const bool cleanup = [] {
            // The static runs once, so a picker rebuilt after a reset does not register the
            // routine again.
            if (QCoreApplication::instance())
                qAddPostRoutine(&LQSelectAreasView::resetInstance);
            return true;
        }();
        (void)cleanup;
        view = std::make_shared<LQSelectAreasView>();
    }
    return *view;
}

void LQSelectAreasView::resetInstance()
{
    if (auto &view = sharedAreasView()) {
        view->removeFromSuperview();
        view.reset();
    }
}

void LQSelectAreasView::showPickerWithAreas(const QString &areas, ClickBlock clickBlock)
{
    getInstance().showPicker(areas, std::move(clickBlock));
}

void LQSelectAreasView::dismissPiker()
{
    // The qualified name is needed: a plain dismissPiker() would pick this static method and call
    // itself without end.
    getInstance().LQBottomPickerView::dismissPiker();
}

void LQSelectAreasView::showPicker(const QString &areas, ClickBlock clickBlock)
{
    setDefaultAreas(areas);
    present(areas, std::move(clickBlock));
}

void LQSelectAreasView::getAreasData()
{
    m_areas = LQJsonResource::named(QStringLiteral("Address")).toList();
    // A province without a name still adds an empty entry, which keeps these indexes in step with
    // m_areas.
    for (const QVariant &province : m_areas)
        m_provinceArray << province.toMap().value("name").toString();
    m_cityArray = citiesOf(0);
}

QStringList LQSelectAreasView::citiesOf(int province) const
{
    return m_areas.value(province).toMap().value("cities").toStringList();
}

void LQSelectAreasView::setDefaultAreas(const QString &areas)
{
    // Empty names are skipped because any text starts with an empty string.
    for (int p = 0; p < m_provinceArray.size(); ++p) {
        if (m_provinceArray[p].isEmpty() || !areas.startsWith(m_provinceArray[p]))
            continue;
        m_currentProvinceIndex = p;
        m_cityArray = citiesOf(p);
        const int city
            = int(std::find_if(m_cityArray.cbegin(), m_cityArray.cend(),
                      [&areas](const QString &c) { return !c.isEmpty() && areas.endsWith(c); })
                - m_cityArray.cbegin());
        // With no matching city the old index is kept but cut to the new list: index 7 with 3
        // cities becomes 2. An empty list gives -1, which the max below lifts to 0.
        m_currentCityIndex = city < m_cityArray.size()
            ? city
            : std::min(m_currentCityIndex, int(m_cityArray.size()) - 1);
        break;
    }
    m_currentCityIndex = std::max(0, m_currentCityIndex);
    // Reload comes before the selection, as the city wheel may have a different number of rows
    // now.
    m_areasPickerView->reloadAllComponents();
    m_areasPickerView->selectRow(m_currentProvinceIndex, 0, true);
    m_areasPickerView->selectRow(m_currentCityIndex, 1, true);
}

QString LQSelectAreasView::getCurrentAreas() const
{
    return QStringLiteral("%1 %2").arg(
        m_provinceArray.value(m_currentProvinceIndex), m_cityArray.value(m_currentCityIndex));
}

int LQSelectAreasView::numberOfRows(ui::PickerView &, int component)
{
    return int(component == 0 ? m_provinceArray.size() : m_cityArray.size());
}

QString LQSelectAreasView::titleForRow(ui::PickerView &, int row, int component)
{
    if (component == 0)
        return m_provinceArray.value(row);
    // A row past the end of a shorter city list shows the last city, or an empty title if there
    // are none.
    return row < m_cityArray.size() ? m_cityArray[row] : m_cityArray.value(m_cityArray.size() - 1);
}

void LQSelectAreasView::didSelectRow(ui::PickerView &picker, int row, int component)
{
    if (component == 0) {
        // The new list must be in place before the city wheel reloads, and both indexes before
        // valueChanged, so that getCurrentAreas gives the new pair.
        m_cityArray = citiesOf(row);
        picker.reloadComponent(1);
        picker.selectRow(0, 1, true);
        m_currentProvinceIndex = row;
        m_currentCityIndex = 0;
    } else {
        m_currentCityIndex = row;
    }
    valueChanged();
}

qreal LQSelectAreasView::widthForComponent(ui::PickerView &picker, int component)
{
    // The shares leave a tenth of the width free: a picker 300 wide gets wheels of 90 and 180.
    return picker.bounds().width() * (component == 0 ? kProvinceShare : kCityShare);
}
