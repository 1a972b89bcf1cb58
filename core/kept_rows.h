#pragma once
#include <QVariantList>
#include <cstddef>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

// Rows kept as bytes and read back by their number: a text as its UTF-8 bytes, a number as its
// eight bytes, a date, time or local stamp as its day and milliseconds, a null as its type. A row
// of twenty columns of codes, names and numbers takes a fifth of what its list of values takes.
// The rows fill blocks of 64 kB; besides the block being filled only the few blocks last read stay
// in memory, the others wait in a temporary file: a long select read once and walked by the pages
// that show it holds a few hundred kilobytes of it in memory however many rows it has.
class TKeptRows {
public:
    TKeptRows() = default;
    TKeptRows(const TKeptRows&) = delete;
    TKeptRows& operator=(const TKeptRows&) = delete;
    // The rows move; the other is left empty.
    TKeptRows(TKeptRows&& other) noexcept { *this = std::move(other); }
    TKeptRows& operator=(TKeptRows&& other) noexcept;

    void Append(const QVariantList& row);
    // The rows appended, dropped ones included.
    std::size_t Size() const { return first_ + offsets_.size(); }
    // Row `index` (not dropped, below Size()) into `row`; false when its block could not be read
    // back from the file.
    bool Row(std::size_t index, QVariantList& row) const;
    // Frees the rows before `index`, which are not asked for again.
    void DropBefore(std::size_t index);

private:
    struct Block {
        std::size_t firstRow = 0;
        std::string bytes;
        long long at = -1;   // where the bytes wait in the file (-1: not written)
        std::size_t size = 0;
        bool out = false;    // the bytes are in the file only
    };
    Block& blockOf(std::size_t index) const;
    // The block is read: back in memory, the least recently read beyond the few kept going to the file.
    void use(Block& block) const;
    void putAway(Block& block) const;
    mutable std::deque<Block> blocks_;
    std::deque<quint32> offsets_;    // each row's place in its block
    std::size_t first_ = 0;          // the first row not dropped
    mutable std::vector<Block*> held_;   // full blocks in memory, the last read last
    struct Close {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    mutable std::unique_ptr<std::FILE, Close> file_;   // opened with the first block put away
    mutable bool noFile_ = false;
};
