#pragma once
#include <QPointer>
#include <QWidget>

class QDateEdit;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
struct LeaderQuestion;

// The manager's quick questions: a tree of everyday questions; a question embeds the query
// window of another function under a ready-made date condition, or opens a function window
// or the stock-shortage report.
class TLeaderQry_F : public QWidget {
    Q_OBJECT
public:
    explicit TLeaderQry_F(QWidget* parent = nullptr);

    QTreeWidget* TreeView1;
    QWidget* Panel1;
    QWidget* Panel2;
    QLabel* lLeadStartDate;
    QDateEdit* eLeadStartDate;
    QLabel* lLeadEndDate;
    QDateEdit* eLeadEndDate;
    QPushButton* btnStat;
    QPushButton* btnExit;
    QLabel* pTitle;
    QWidget* pContent;
    // The query window the last question embedded.
    QPointer<QWidget> Embedded;

    void FillQuestionTree();
    void UpdateDateControls();
    void RunQuestion();
    QTreeWidgetItem* AddTreeNode(QTreeWidgetItem* parent, const QString& text, int image, int selectedImage);
    // The date condition of the selected question on a date column: the end date's whole day
    // for "今天", the days from the start to the end date otherwise.
    QString DateCondition(const QString& column) const;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void TreeView1Click(QTreeWidgetItem* item);
    void embed(const LeaderQuestion& q, const QString& question);
};
