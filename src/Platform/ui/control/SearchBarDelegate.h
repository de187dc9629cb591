#pragma once

#include <QString>

namespace ui
{

class SearchBar;

// News of a search bar; yes/no questions answer yes by default.
class SearchBarDelegate
{
public:
    virtual ~SearchBarDelegate() = default;
    virtual bool searchBarShouldBeginEditing(SearchBar &) { return true; }
    virtual void searchBarTextDidBeginEditing(SearchBar &) { }
    virtual void searchBarTextDidEndEditing(SearchBar &) { }
    virtual void searchBarTextDidChange(SearchBar &, const QString &text) { }
    virtual void searchBarSearchButtonClicked(SearchBar &) { }
};

} // namespace ui
