#pragma once
#include <QVariantList>
#include <optional>

class QWidget;

// What the entry widgets under `root` hold (texts, choices, ticks, numbers, dates, and the
// cells and ticks of grids, lists and trees), in the order they were made; widgets under
// `except` are left out.  Nothing when an entry widget's content cannot be read so: a caller
// then cannot tell whether it changed.
std::optional<QVariantList> EntryValues(const QWidget* root, const QWidget* except = nullptr);

// What a window showed when it was noted (a document as loading left it): closing asks about
// unsaved entries only once something differs.
class TShownEntries {
public:
    void Keep(const QWidget* root, const QWidget* except = nullptr) { kept_ = EntryValues(root, except); }
    bool Kept() const { return kept_.has_value(); }
    // True also when nothing was noted, or what is shown cannot be read.
    bool Differ(const QWidget* root, const QWidget* except = nullptr) const {
        const std::optional<QVariantList> now = EntryValues(root, except);
        return !kept_ || !now || *now != *kept_;
    }

private:
    std::optional<QVariantList> kept_;
};
