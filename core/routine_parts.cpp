/*
 * Each mark is parsed into a name and its words, the named part is looked up and stripped of its
 * leading comments, and its filled text takes the mark's place.
 */
#include "core/routine_parts.h"

#include "core/text_template.h"

#include <QRegularExpression>
#include <stdexcept>

namespace {
const QString kPartWord = QStringLiteral("过程片段");

QString withoutDescription(const QString& part) {
    // The pattern may match nothing, so a part without leading comments keeps its text.
    static const QRegularExpression description(QStringLiteral("^(?:\\s*--[^\n]*\n)*"));
    return part.mid(description.match(part).capturedLength()).trimmed();
}
}  // namespace

QString WithRoutineParts(const QString& text, const RoutineParts& parts) {
    return ReplaceMarks(
        text, QStringLiteral("part"),
        [&](const QString& mark) {
            const TemplateUse use = ParseTemplateUse(mark, kPartWord);
            const auto part = parts.constFind(use.name);
            if (part == parts.cend()) throw std::runtime_error(QStringLiteral("过程引用的片段“%1”不存在").arg(use.name).toStdString());
            return FillPlaceholders(withoutDescription(*part), use, kPartWord);
        },
        kPartWord);
}
