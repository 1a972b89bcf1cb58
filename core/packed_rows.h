#pragma once
#include "core/kept_rows.h"

#include <QVariantList>
#include <cstddef>

// Rows kept as bytes (TKeptRows), in the order they came, and taken back in that order: the
// blocks of rows taken are freed, those beyond the few next wait in a temporary file.
class TPackedRows {
public:
    void Append(const QVariantList& row) { rows_.Append(row); }
    // The first row not taken yet, into `row`; false when every row is taken (or the rest could
    // not be read back).
    bool TakeFirst(QVariantList& row);
    bool Empty() const { return taken_ == rows_.Size(); }

private:
    TKeptRows rows_;
    std::size_t taken_ = 0;
};
