// The history memos of the clinic record and its templates.
#include "gsp/clinic/history_memos.h"

#include "common/picker_services.h"

#include "gsp/clinic/history_texts.h"
#include "common/memo_zoom.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTextCursor>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Each half of the columns area gives its left 60 pixels to the caption and the rest, less a 4
// pixel gap, to the memo: at a width of 800 a half is 400 and its memo 336 wide.
constexpr int kCaptionWidth = 60;
// The left column's texts, then the right column's, by their stored index.
constexpr std::array<int, 5> kLeft{0, 2, 4, 6, 8};
// Together with kLeft this names indexes 0 to 9 once each. Only placeColumns gives these memos a
// position, so an index left out of both lists would never be placed.
constexpr std::array<int, 5> kRight{1, 3, 5, 7, 9};
// This memo is a child of the widget itself, not of columns_, because the layout places it below
// the columns.
constexpr int kCureView = 10;

// The column name is the key of both memos_ and captions_.
QString column(int i) { return QString::fromLatin1(kHistoryTexts[i].column); }
}  // namespace

THistoryMemos::THistoryMemos(const std::array<int, 5>& tops, int memoHeight, QWidget* parent)
    : QWidget(parent), tops_(tops), memoHeight_(memoHeight) {
    columns_ = new QWidget(this);
    for (int i = 0; i < int(kHistoryTexts.size()); ++i) {
        auto* memo = new QPlainTextEdit(i == kCureView ? static_cast<QWidget*>(this) : columns_);
        // eventFilter drops the leading 'e' again to find the caption, so the name must stay one
        // letter plus the column.
        memo->setObjectName(QLatin1Char('e') + column(i));
        memo->viewport()->installEventFilter(this);   // the clicks land on the viewport
        auto* caption = new QLabel(QString::fromUtf8(kHistoryTexts[i].caption), i == kCureView ? static_cast<QWidget*>(this) : columns_);
        caption->setWordWrap(true);
        memos_.insert(column(i), memo);
        captions_.insert(column(i), caption);
    }
    // The phrase buttons look their memo up in memos_, so they can only be made after the loop
    // above.
    btnBodyChk = phraseButton(QStringLiteral("Body_Chk"), QStringLiteral("选择体格检查项目"), pmBodyChk,
                              {QStringLiteral("体温(   ℃)"), QStringLiteral("血压(  /  mmHg)"), QStringLiteral("血糖(   mmol/L)"),
                               QStringLiteral("心率(  次/分)"), QStringLiteral("呼吸(  次/分)"), QStringLiteral("脉搏(  次/分)"),
                               QStringLiteral("体温(   ℃),血压(  /  mmHg),(  次/分)")});
    btnDrugHis = phraseButton(QStringLiteral("Drug_His"), QStringLiteral("选择有无"), pmDrugHis, {QStringLiteral("无"), QStringLiteral("有")});
    // Beside the 有/无 phrases: the allergies typed before, kept in tnDrugHisEx.emd.
    QPlainTextEdit* drugMemo = memos_.value(QStringLiteral("Drug_His"));
    btnDrugHisEx = new QToolButton(drugMemo->parentWidget());
    btnDrugHisEx->setObjectName(QStringLiteral("btnDrugHisEx"));
    btnDrugHisEx->setText(QStringLiteral("…"));
    btnDrugHisEx->setFixedSize(18, 16);
    connect(btnDrugHisEx, &QToolButton::clicked, this, [drugMemo] {
        QLineEdit picked;
        picked.setObjectName(QStringLiteral("btnDrugHisEx"));   // its history file: tnDrugHisEx.emd
        PickInputHistory(&picked);
        if (picked.text().isEmpty()) return;
        // The picked text is joined on as it is, without the duplicate check and trailing blank of
        // AppendPhrase.
        drugMemo->setPlainText(drugMemo->toPlainText() + picked.text());
        // setPlainText puts the cursor back at the start; moving it to the end lets typing go on
        // after the added text.
        drugMemo->moveCursor(QTextCursor::End);
        drugMemo->setFocus();
    });
    btnCureView = phraseButton(QStringLiteral("Cure_View"), QStringLiteral("选择治疗意见"), pmCureView,
                               {QStringLiteral("留院观察"), QStringLiteral("到上级医院治疗")});
    // columns_ has no layout to ask for room, so its minimum comes from the fifth row: its top,
    // one memo height and 3 pixels.
    columns_->setMinimumHeight(tops_[4] + memoHeight_ + 3);

    auto* cure = new QHBoxLayout;
    auto* cureCaption = new QVBoxLayout;
    cureCaption->addWidget(captions_.value(column(kCureView)));
    cureCaption->addWidget(btnCureView);
    cureCaption->addStretch();
    captions_.value(column(kCureView))->setFixedWidth(kCaptionWidth);
    cure->addLayout(cureCaption);
    QPlainTextEdit* cureMemo = memos_.value(column(kCureView));
    cureMemo->setFixedHeight(memoHeight_);
    cure->addWidget(cureMemo, 1);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->addWidget(columns_, 1);
    main->addLayout(cure);
}

// Needs the column's memo to exist already. The new menu is handed back through `menu`, and the
// button is returned for the caller to place.
QToolButton* THistoryMemos::phraseButton(const QString& column, const QString& hint, QMenu*& menu, const QStringList& phrases) {
    QPlainTextEdit* memo = memos_.value(column);
    auto* button = new QToolButton(memo->parentWidget());
    // The underscore is dropped from a copy: "Body_Chk" gives "btnBodyChk".
    button->setObjectName(QStringLiteral("btn") + QString(column).remove(QLatin1Char('_')));
    button->setArrowType(Qt::DownArrow);
    button->setToolTip(hint);
    button->setFixedSize(18, 16);
    menu = new QMenu(this);
    for (const QString& phrase : phrases) menu->addAction(phrase, this, [memo, phrase] { AppendPhrase(memo, phrase); });
    QMenu* shown = menu;
    connect(button, &QToolButton::clicked, this,
            [button, shown] { shown->popup(button->mapToGlobal(QPoint(-5, button->height()))); });
    return button;
}

// The test is for a substring: "无" is not added to a memo that already reads "无过敏". A template
// such as "体温(   ℃)" can be added again once its blank has been filled in, since the text no
// longer matches.
void THistoryMemos::AppendPhrase(QPlainTextEdit* memo, const QString& phrase) {
    if (memo->toPlainText().contains(phrase)) return;
    memo->setPlainText(memo->toPlainText() + phrase + QLatin1Char(' '));
}

QStringList THistoryMemos::Texts() const {
    QStringList out;
    for (int i = 0; i < int(kHistoryTexts.size()); ++i) out << memos_.value(column(i))->toPlainText();
    return out;
}

// A list shorter than the texts is allowed: value(i) yields an empty string past its end, which
// empties the remaining memos. Clear relies on this.
void THistoryMemos::SetTexts(const QStringList& texts) {
    for (int i = 0; i < int(kHistoryTexts.size()); ++i) memos_.value(column(i))->setPlainText(texts.value(i));
}

void THistoryMemos::Clear() { SetTexts({}); }

QList<QPlainTextEdit*> THistoryMemos::Memos() const {
    QList<QPlainTextEdit*> out;
    for (int i = 0; i < int(kHistoryTexts.size()); ++i) out << memos_.value(column(i));
    return out;
}

void THistoryMemos::placeColumns() {
    const int half = columns_->width() / 2;
    const auto place = [&](const std::array<int, 5>& indexes, int left) {
        for (int r = 0; r < 5; ++r) {
            const QString c = column(indexes[r]);
            QPlainTextEdit* memo = memos_.value(c);
            captions_.value(c)->setGeometry(left, tops_[r], kCaptionWidth - 4, 34);
            // A zoomed memo keeps its height until it is zoomed back.
            const int height = memo->height() > memoHeight_ ? memo->height() : memoHeight_;
            // A height above memoHeight_ is the only sign that a memo is zoomed; it then keeps its
            // own y as well, while its left edge and width still follow the column.
            const int top = memo->height() > memoHeight_ ? memo->y() : tops_[r];
            memo->setGeometry(left + kCaptionWidth, top, half - kCaptionWidth - 4, height);
            // Remembers the unzoomed top for eventFilter. Only column memos get an entry, so the
            // one at the bottom never zooms.
            tops_of_.insert(memo, tops_[r]);
        }
    };
    place(kLeft, 0);
    place(kRight, half);
    // These buttons sit just under their captions, so they move after the captions have been
    // placed.
    for (QToolButton* b : {btnBodyChk, btnDrugHis}) {
        const QLabel* caption = captions_.value(b == btnBodyChk ? QStringLiteral("Body_Chk") : QStringLiteral("Drug_His"));
        b->move(caption->x(), caption->y() + caption->height());
    }
    btnDrugHisEx->move(btnDrugHis->x() + btnDrugHis->width() + 2, btnDrugHis->y());
}

void THistoryMemos::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeColumns();
}

bool THistoryMemos::eventFilter(QObject* watched, QEvent* event) {
    // The filter is installed on the viewports, so the memo is the parent of the watched object.
    auto* memo = watched ? qobject_cast<QPlainTextEdit*>(watched->parent()) : nullptr;
    if (memo && event->type() == QEvent::MouseButtonDblClick && tops_of_.contains(memo)) {
        ToggleMemoZoom(memo, captions_.value(memo->objectName().mid(1)), memoHeight_, columns_->height(), tops_of_.value(memo));
        // Swallowing the double click keeps the memo from also selecting the word under the mouse.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
