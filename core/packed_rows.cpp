#include "core/packed_rows.h"

bool TPackedRows::TakeFirst(QVariantList& row) {
    if (Empty()) return false;
    if (!rows_.Row(taken_, row)) {
        taken_ = rows_.Size();   // the rest is lost: the rows end here
        rows_.DropBefore(taken_);
        return false;
    }
    rows_.DropBefore(++taken_);
    return true;
}
