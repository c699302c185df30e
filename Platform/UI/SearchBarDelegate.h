#pragma once

#include <QString>

class SearchBar;

// Optional callbacks of a search bar.
class SearchBarDelegate {
public:
    virtual ~SearchBarDelegate() = default;
    // Asked when the field is about to take the focus; false keeps the keyboard away.
    virtual bool searchBarShouldBeginEditing(SearchBar*) { return true; }
    virtual void searchBarTextDidBeginEditing(SearchBar*) {}
    virtual void searchBarTextDidEndEditing(SearchBar*) {}
    // The rider changed the text (not sent for setText).
    virtual void searchBarTextDidChange(SearchBar*, const QString& /*text*/) {}
    // The keyboard's return key.
    virtual void searchBarSearchButtonClicked(SearchBar*) {}
    virtual void searchBarCancelButtonClicked(SearchBar*) {}
};
