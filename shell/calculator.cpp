// The adding machine of the tool bar and the system menu.
#include "shell/calculator.h"

#include "common/message_boxes.h"
#include "common/value_format.h"
#include "common/window_registry.h"
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "platform/desktop_shell.h"
#include "platform/dialog_host.h"
#include "shell/shell_services.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {
const QString kHint = QStringLiteral(" 加(+) 减(-) 乘(*) 除(/) 求余(%) ");
// The characters eventFilter lets through to the two input lines. Letters are absent, so the
// clearing "c" needs its own exception there.
const QString kKeys = QStringLiteral("0123456789.+-*/%() ");

// A recursive-descent reader of the expression page.
struct Expression {
    QString s;
    int i = 0;
    // Cleared at the first error and never set again. Reading carries on with some value, so the
    // result means nothing unless ok is still true at the end.
    bool ok = true;
    void blanks() {
        while (i < s.size() && s[i].isSpace()) ++i;
    }
    // Skips blanks and consumes c only if it comes next; otherwise only the blanks are passed, and
    // the caller can try another character.
    bool take(QChar c) {
        blanks();
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
    // Reads a number, a bracketed sum or a signed factor. Signs recurse, so "--2" gives 2, and
    // they bind tighter than the operators: "-7%4" is (-7)%4, which is -3.
    double factor() {
        if (take('-')) return -factor();
        if (take('+')) return factor();
        if (take('(')) {
            const double v = sum();
            if (!take(')')) ok = false;
            return v;
        }
        blanks();
        const int start = i;
        while (i < s.size() && (s[i].isDigit() || s[i] == '.')) ++i;
        bool good = false;
        const double v = s.mid(start, i - start).toDouble(&good);
        if (!good) ok = false;
        return v;
    }
    // Works from left to right, so "7/2*4" is 3.5*4 = 14. A zero divisor marks the expression as
    // wrong and leaves v unchanged.
    double product() {
        double v = factor();
        for (;;) {
            if (take('*')) v *= factor();
            else if (take('/')) {
                const double d = factor();
                if (d == 0) ok = false;
                else v /= d;
            } else if (take('%')) {
                // The remainder is taken on whole numbers, both sides rounded first: "7.6%3" is
                // 8%3 = 2. A divisor such as 0.4 rounds to 0 and counts as an error.
                const long long d = std::llround(factor());
                if (d == 0) ok = false;
                else v = double(std::llround(v) % d);
            } else return v;
        }
    }
    // Lowest precedence: each operand is a whole product, so "2+3*4" gives 14. Subtraction also
    // runs from left to right, so "9-3-2" gives 4.
    double sum() {
        double v = product();
        for (;;) {
            if (take('+')) v += product();
            else if (take('-')) v -= product();
            else return v;
        }
    }
};

QString plainNumber(double v) {
    QString t = RoundedDigits(v, 3);
    if (v < 0) t.prepend('-');
    while (t.contains('.') && (t.endsWith('0') || t.endsWith('.'))) t.chop(1);
    // A tiny negative value such as -0.0001 rounds to zero but still got its minus sign above.
    return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}
}  // namespace

// False for blank text, a syntax error, a zero divisor, an infinite result or leftover text: "2 3"
// stops after the 2. Except for blank text, value is overwritten even on failure, so use it only
// after true.
bool EvaluateExpression(const QString& text, double& value) {
    Expression e{text.trimmed()};
    if (e.s.isEmpty()) return false;
    value = e.sum();
    e.blanks();
    return e.ok && e.i == e.s.size() && std::isfinite(value);
}

TCaculator_F::TCaculator_F(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Caculator_F"));
    setWindowTitle(QStringLiteral("计算器"));
    eResult = new QLineEdit(this);
    eResult->setObjectName(QStringLiteral("eResult"));
    eResult->setReadOnly(true);
    eResult->setAlignment(Qt::AlignRight);
    QFont big = eResult->font();
    big.setPointSize(big.pointSize() + 4);
    eResult->setFont(big);

    PageControl1 = new QTabWidget(this);
    tsNormal = new QWidget;
    eExpression = new QPlainTextEdit(tsNormal);
    eExpression->setObjectName(QStringLiteral("eExpression"));
    eExpression->setReadOnly(true);
    eInput = new QLineEdit(tsNormal);
    eInput->setObjectName(QStringLiteral("eInput"));
    auto* normal = new QVBoxLayout(tsNormal);
    normal->addWidget(eExpression, 1);
    normal->addWidget(new QLabel(QStringLiteral("累加时输入数字然后回车"), tsNormal));
    normal->addWidget(new QLabel(QStringLiteral("输入运算符号和数字然后回车"), tsNormal));
    normal->addWidget(eInput);
    tsFigure = new QWidget;
    eFigure = new QLineEdit(QStringLiteral(" "), tsFigure);
    eFigure->setObjectName(QStringLiteral("eFigure"));
    Button1 = new QPushButton(QStringLiteral("计算"), tsFigure);
    Button1->setObjectName(QStringLiteral("Button1"));
    auto* figure = new QVBoxLayout(tsFigure);
    figure->addWidget(new QLabel(QStringLiteral("输入运算式然后回车"), tsFigure));
    auto* figureRow = new QHBoxLayout;
    figureRow->addWidget(eFigure, 1);
    figureRow->addWidget(Button1);
    figure->addLayout(figureRow);
    figure->addStretch();
    // The expression page belongs to SQL Server mode, as it always did.
    const bool firebird = AppSetup.IsFirebird();
    PageControl1->addTab(tsNormal, firebird ? QString() : QStringLiteral(" 普通 "));
    const int figureTab = PageControl1->addTab(tsFigure, QStringLiteral(" 运算式 "));
    PageControl1->setTabVisible(figureTab, !firebird);
    PageControl1->tabBar()->setVisible(!firebird);

    StatusBar1 = new QLabel(kHint, this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFrameShape(QFrame::Panel);
    StatusBar1->setFrameShadow(QFrame::Sunken);
    btnSubject = new QPushButton(QStringLiteral("税费计算器&T"), this);
    btnSubject->setObjectName(QStringLiteral("btnSubject"));
    btnWinCal = new QPushButton(QStringLiteral("标准计算器&W"), this);
    btnWinCal->setObjectName(QStringLiteral("btnWinCal"));
    btnExit = new QPushButton(QStringLiteral("返回&X"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    // Push buttons in a dialog are auto-default, and Enter would click one of them; here Enter
    // belongs to the input lines.
    for (QPushButton* b : {btnSubject, btnWinCal, btnExit, Button1}) b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnSubject);
    buttons->addWidget(btnWinCal);
    buttons->addStretch();
    buttons->addWidget(btnExit);
    auto* column = new QVBoxLayout(this);
    column->addWidget(eResult);
    column->addWidget(PageControl1, 1);
    column->addLayout(buttons);
    column->addWidget(StatusBar1);

    connect(btnSubject, &QPushButton::clicked, this, [] { OpenFunctionWindow(QStringLiteral("OpenTaxFeeCal"), nullptr); });
    connect(btnWinCal, &QPushButton::clicked, this, &TCaculator_F::btnWinCalClick);
    connect(btnExit, &QPushButton::clicked, this, [this] {
        // Inside an MDI area the surrounding frame has to be closed, or it would stay behind
        // empty.
        if (auto* sub = parentWidget(); sub && sub->inherits("QMdiSubWindow")) sub->close();
        else close();
    });
    connect(Button1, &QPushButton::clicked, this, [this] {
        if (eFigure->text().trimmed().isEmpty()) {
            ShowInfo(QStringLiteral("请输入表达式！"));
            eFigure->setFocus();
            return;
        }
        eFigureReturn();
    });
    connect(eFigure, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (t.isEmpty()) eResult->clear();
    });
    // Both pages share the one result line, so a change of page starts afresh. A running total
    // must not carry over from an expression's result.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        eResult->clear();
        eExpression->clear();
        eFigure->clear();
    });
    for (QLineEdit* e : {eInput, eFigure}) e->installEventFilter(this);
    resetInput();
    resize(320, 360);
    // The keyboard starts in the input line, never in the read-only result above it.
    for (QWidget* shown : std::initializer_list<QWidget*>{eResult, eExpression}) shown->setFocusPolicy(Qt::ClickFocus);
    eInput->setFocus();
}

// The line rests on a single blank with the cursor behind it. Readers of the text trim it, so the
// blank never reaches the arithmetic.
void TCaculator_F::resetInput() {
    eInput->setText(QStringLiteral(" "));
    eInput->setCursorPosition(1);
}

bool TCaculator_F::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == eInput || watched == eFigure) && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (watched == eInput) eInputReturn();
            else if (!eFigure->text().trimmed().isEmpty()) eFigureReturn();
            // Return is consumed here, so it does not travel on to the dialog.
            return true;
        }
        // Escape is left to its normal handling, so it can still reach the dialog.
        if (k->key() == Qt::Key_Escape) return false;
        const QString t = k->text();
        // Only digits, the operators and brackets are typed; "c" clears.
        if (!t.isEmpty() && t.at(0).isPrint() && !kKeys.contains(t) && !(watched == eInput && t.compare("c", Qt::CaseInsensitive) == 0))
            return true;
    }
    // Restores the leading blank and puts the cursor at the end when focus comes back. The event
    // then continues, since the line edit needs it too.
    if (watched == eInput && event->type() == QEvent::FocusIn) {
        eInput->setText(QLatin1Char(' ') + eInput->text().trimmed());
        eInput->setCursorPosition(eInput->text().size());
    }
    return QDialog::eventFilter(watched, event);
}

// One step of the adding machine: the running total is read from eResult, combined with the typed
// operand and written back. From an empty result, "5" gives 5, "*3" gives 15 and "/2" gives 7.5.
void TCaculator_F::eInputReturn() {
    const QString input = eInput->text().trimmed();
    // The input is already copied, so the line is emptied up front and every return below leaves
    // it ready for the next entry.
    resetInput();
    if (input.compare(QLatin1String("c"), Qt::CaseInsensitive) == 0) {
        eResult->clear();
        eExpression->clear();
        return;
    }
    if (input.isEmpty()) {
        StatusBar1->setText(eResult->text().isEmpty() ? QStringLiteral("请输入操作数") : QStringLiteral("请输入运算符和操作数"));
        return;
    }
    bool ok = true;
    const QString shown = VarToNumText(eResult->text()).trimmed();
    const double current = shown.isEmpty() ? 0 : shown.toDouble(&ok);
    QChar op = '+';
    QString operand = input;
    // A leading sign is always the operator: "-5" subtracts 5 from the total. Without an operator
    // the number is added.
    if (QStringLiteral("%*+-/").contains(input.at(0))) {
        op = input.at(0);
        operand = input.mid(1).trimmed();
    }
    bool good = false;
    const double x = operand.toDouble(&good);
    if (!ok || !good) {
        StatusBar1->setText(QStringLiteral("输入错误"));
        return;
    }
    // Operands that would round to zero at three decimals, and negative ones as in "+-5", are
    // dropped without a message. This also keeps zero away from the division below.
    if (x < 0.0005) return;
    double r = 0;
    switch (op.toLatin1()) {
    case '+': r = current + x; break;
    case '-': r = current - x; break;
    case '*': r = current * x; break;
    case '/': r = current / x; break;
    case '%': {
        // With no total yet, the operand itself becomes the total: "%7" gives 7.
        if (current == 0) {
            r = x;
            break;
        }
        // The operand passed the limit above but may still round to zero: 0.4 does, and is refused
        // before the integer remainder would divide by it.
        const long long d = std::llround(x);
        if (d == 0) {
            StatusBar1->setText(QStringLiteral("输入错误"));
            return;
        }
        r = double(std::llround(current) % d);
        break;
    }
    }
    r = RoundMoney(r, 3);
    const QString formatted = FormatAmtSepVar(r);
    // A zero total is shown as "0" and not left blank, because an empty result line means that no
    // calculation has begun.
    eResult->setText(formatted.isEmpty() ? QStringLiteral("0") : formatted);
    StatusBar1->setText(kHint);
    eExpression->appendPlainText(input + QStringLiteral(" = ") + plainNumber(r));
}

void TCaculator_F::eFigureReturn() {
    // Shows the result with up to three decimals: "2*(3+4)/5" gives 2.8. The error text goes into
    // the same result line.
    double v = 0;
    eResult->setText(EvaluateExpression(eFigure->text(), v) ? plainNumber(v)
                                                            : QStringLiteral("表达式输入错误或值越界，请检查！"));
}

void TCaculator_F::btnWinCalClick() {
    // A calculator program set for this workstation, else the desktop's own.
    QString program = DBVarObj->ReadAPara(QStringLiteral("LocalPara"), QStringLiteral("Calculator"), QString());
    if (program.isEmpty()) program = DesktopCalculator();
    // If the program starts, the work is done; otherwise the operator may pick another one, and
    // cancelling either question changes nothing.
    if (StartProgram(program)) return;
    if (AskYesNo((program.isEmpty() ? QStringLiteral("计算器") : program) + QStringLiteral(" 文件丢失，要自己查找吗？")) != IDYES)
        return;
    const QString chosen = QFileDialog::getOpenFileName(this, QStringLiteral("标准计算器"));
    if (chosen.isEmpty()) return;
    if (!StartProgram(chosen)) {
        ShowError(chosen + QStringLiteral(" 无法启动！"));
        return;
    }
    // Stored only after the chosen program has started, so a file that cannot run never replaces
    // the workstation's setting.
    DBVarObj->WriteAPara(QStringLiteral("LocalPara"), QStringLiteral("Calculator"), chosen);
}

namespace {
// The initialiser runs during static initialisation and registers the window under its name; the
// bool exists only to trigger it. Each call of the factory makes a new calculator.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TCaculator_F"), [](const WindowRole&) -> QWidget* { return new TCaculator_F; });
    return true;
}();
}  // namespace
