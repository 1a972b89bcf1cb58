#pragma once
#include "presales/presale_query.h"

// 合同查询: the unit's contracts with their terms, the rows of the focused one with what was
// delivered, and what its state allows.
class TaPactQry_F : public TPresaleQry {
    Q_OBJECT
public:
    explicit TaPactQry_F(QWidget* parent = nullptr);
};

// 预留单据查询: the unit's reservations, the rows of the focused one with what was delivered,
// and what its state allows.
class TaHoldQry_F : public TPresaleQry {
    Q_OBJECT
public:
    explicit TaHoldQry_F(QWidget* parent = nullptr);

private:
    // An alternative ("或") joins the bracket before it without one of its own and reads "或者";
    // after a comparison the first line loses its "并且 ".
    void joinAlternative();
    struct {
        qsizetype parts = 0;
        QString sql, line;
    } before_;
};
