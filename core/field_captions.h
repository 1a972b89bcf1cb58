#pragma once
#include <QHash>
#include <QString>

// The operator's names of the fields a window saves, for as long as its save runs: a text the
// database refuses as too long for its column is then named as the window names the field,
// not by the column.
class FieldCaptions {
public:
    // Captions by column name (any case).
    explicit FieldCaptions(const QHash<QString, QString>& captionByColumn);
    ~FieldCaptions();
    FieldCaptions(const FieldCaptions&) = delete;
    FieldCaptions& operator=(const FieldCaptions&) = delete;

    // The caption of the column in the innermost save on this thread that named it; empty when none did.
    static QString Of(const QString& column);

private:
    QHash<QString, QString> byColumn_;   // upper-case column names
    const FieldCaptions* outer_;
};
