/*
 * Keeps one account's recent keywords, newest first, in a table that is its own data source and
 * delegate. Construction loads the saved list; submit changes it in memory, stores it whole and
 * reloads the rows. A tapped row only hands its keyword to searchContentBlock and leaves the order
 * alone.
 */
#include "LQSearchHistoryTableView.h"

#include "Font.h"
#include "LQUserDefaultsStore.h"
#include "LQYaoYouStyle.h"
#include "Label.h"

namespace
{
constexpr qreal kSearchHeaderX = 20;
constexpr qreal kSearchHeaderFont = 13;
const QColor kSearchHeaderColour { 0xF4, 0xF4, 0xF4 };
} // namespace

LQSearchHistoryTableView::LQSearchHistoryTableView(const QRectF &frame)
    : ui::TableView(frame, Style::Plain)
{
    setDataSource(this);
    setDelegate(this);
    setTableFooterView(std::make_shared<ui::View>());
    loadSearchHistoryData();
}

LQSearchHistoryTableView::~LQSearchHistoryTableView()
{
    // Both point at this object, whose overrides are gone once the base destructor runs.
    setDataSource(nullptr);
    setDelegate(nullptr);
}

QString LQSearchHistoryTableView::historyKey(const QString &uid)
{
    return uid + QStringLiteral("SearchHistory");
}

ui::View::Ptr LQSearchHistoryTableView::sectionHeader(const QString &title, qreal width)
{
    auto header = std::make_shared<ui::View>(QRectF(0, 0, width, kHeaderHeight));
    header->setBackgroundColor(kSearchHeaderColour);
    auto label = std::make_shared<ui::Label>(QRectF(kSearchHeaderX, 0, width, kHeaderHeight));
    label->setText(title);
    label->setFont(ui::Font::system(kSearchHeaderFont));
    label->setTextColor(Qt::darkGray);
    header->addSubview(label);
    return header;
}

void LQSearchHistoryTableView::loadSearchHistoryData()
{
    m_uid = LQYaoYouStyle::signedInUid();
    m_searchHistoryArray.clear();
    const QVariant stored = LQUserDefaultsStore::readUserDefaultsWithKey(historyKey(m_uid));
    // A value of another type counts as no history, and a longer stored list is cut to
    // kMaxKeywords.
    if (stored.typeId() == QMetaType::QVariantList || stored.typeId() == QMetaType::QStringList)
        m_searchHistoryArray = stored.toStringList().mid(0, kMaxKeywords);
    reloadData();
}

void LQSearchHistoryTableView::submit(const QString &keyword)
{
    // A repeated keyword is taken out and moves to the front, so the size stays the same. Only a
    // new keyword on a full list pushes out the last, oldest one.
    if (!m_searchHistoryArray.removeOne(keyword) && m_searchHistoryArray.size() >= kMaxKeywords)
        m_searchHistoryArray.removeLast();
    m_searchHistoryArray.prepend(keyword);
    // Saved under the uid read at the last load, so the list returns to the account it came from.
    LQUserDefaultsStore::addUserDefaultsWithKey(historyKey(m_uid), m_searchHistoryArray);
    reloadData();
}

ui::TableViewCell::Ptr LQSearchHistoryTableView::cellForRowAtIndexPath(
    ui::TableView &, const ui::IndexPath &path)
{
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCell::Style::Default, QString());
    // value gives an empty string for a row past the end, where at would assert.
    cell->textLabel()->setText(m_searchHistoryArray.value(path.row));
    return cell;
}

ui::View::Ptr LQSearchHistoryTableView::viewForHeaderInSection(ui::TableView &table, int)
{
    return sectionHeader(QStringLiteral("搜索记录"), table.width());
}

void LQSearchHistoryTableView::didSelectRowAtIndexPath(ui::TableView &, const ui::IndexPath &path)
{
    deselectRowAtIndexPath(path, true);
    if (searchContentBlock && path.row < m_searchHistoryArray.size())
        searchContentBlock(m_searchHistoryArray.at(path.row));
}
