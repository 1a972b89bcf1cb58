#pragma once
#include <QHash>
#include <QStringList>
#include <QWidget>
#include <array>

class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;

// The eleven history texts of a clinic record or template as memos: two columns of five with
// their captions at given tops and height, the treatment opinion across the bottom.  A double
// click zooms a memo over its column and back; the phrase buttons beside 体格检查, 药物过敏史 and
// 治疗意见 open menus whose phrase is added to the memo once.
class THistoryMemos : public QWidget {
    Q_OBJECT
public:
    THistoryMemos(const std::array<int, 5>& tops, int memoHeight, QWidget* parent = nullptr);

    QPlainTextEdit* Memo(const QString& column) const { return memos_.value(column); }
    QLabel* Caption(const QString& column) const { return captions_.value(column); }
    // In the stored order of the texts.
    QStringList Texts() const;
    void SetTexts(const QStringList& texts);
    void Clear();
    // The memos in the stored order, for enabling and focus.
    QList<QPlainTextEdit*> Memos() const;

    QToolButton *btnBodyChk, *btnDrugHis, *btnDrugHisEx, *btnCureView;
    QMenu *pmBodyChk, *pmDrugHis, *pmCureView;

    // Adds `phrase` and a blank to the memo unless the memo holds the phrase already.
    static void AppendPhrase(QPlainTextEdit* memo, const QString& phrase);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* phraseButton(const QString& column, const QString& hint, QMenu*& menu, const QStringList& phrases);
    void placeColumns();
    QWidget* columns_;
    std::array<int, 5> tops_;
    int memoHeight_;
    QHash<QString, QPlainTextEdit*> memos_;
    QHash<QString, QLabel*> captions_;
    QHash<QPlainTextEdit*, int> tops_of_;
};
