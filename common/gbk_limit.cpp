#include "common/gbk_limit.h"

#include "core/gbk_text.h"

#include <QLineEdit>
#include <QValidator>

namespace {
class GbkBytesValidator : public QValidator {
public:
    GbkBytesValidator(int maxBytes, QObject* parent) : QValidator(parent), maxBytes_(maxBytes) {}
    // What was just typed or pasted ends at the cursor: it is cut from its end until the text
    // fits, as a character limit cuts a paste.
    State validate(QString& input, int& pos) const override {
        while (GbkLength(input) > maxBytes_ && pos > 0) {
            const int n = pos > 1 && input[pos - 1].isLowSurrogate() ? 2 : 1;
            input.remove(pos - n, n);
            pos -= n;
        }
        return GbkLength(input) > maxBytes_ ? Invalid : Acceptable;
    }

private:
    int maxBytes_;
};
}  // namespace

void LimitGbkBytes(QLineEdit* edit, int maxBytes) {
    edit->setMaxLength(maxBytes);   // never more characters than bytes
    edit->setValidator(new GbkBytesValidator(maxBytes, edit));
}
