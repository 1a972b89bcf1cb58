#pragma once
#include <QVariantList>
#include <cstddef>
#include <deque>
#include <string>

// Rows kept as bytes, in the order they came, and taken back in that order: a text is kept as
// its UTF-8 bytes, a number as its eight bytes, a date, time or local stamp as its day and
// milliseconds, a null as its type, each row after the last in
// blocks that are freed once taken. A row of twenty columns of codes, names and numbers takes a
// fifth of what its list of values takes, so a reader that reads a long select ahead keeps its
// rows in a few tens of megabytes.
class TPackedRows {
public:
    void Append(const QVariantList& row);
    // The first row not taken yet, into `row`; false when every row is taken.
    bool TakeFirst(QVariantList& row);
    bool Empty() const { return rows_ == 0; }

private:
    struct Block {
        std::string bytes;
        std::size_t read = 0;
    };
    std::deque<Block> blocks_;
    std::size_t rows_ = 0;
};
