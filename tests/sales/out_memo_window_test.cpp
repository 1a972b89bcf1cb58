// The sales-out window over a small drugstore: opened from the menu in every outgoing kind,
// goods typed, scanned and picked with keys, priced and totalled, on a fresh embedded database.
#include "common/document_reopeners.h"
#include "tests/sales/out_memo_window_fixture.h"

#include <QTimer>

// The menu's sales out refuses without stock unless negative stock is allowed, opens one
// window on a numbered new document, and brings it forward when opened again.
TEST_F(OutMemoWindowTest, MenuOpensEachKindOnceOnANewNumberedDocument) {
    new TMain_F;
    Main_F->resize(1280, 800);
    Main_F->show();
    SysPara.PermitOut = QStringLiteral("N");
    SysPara.OutArith = QString();
    Main_F->Item("NBD")->trigger();
    EXPECT_TRUE(Main_F->MdiArea->subWindowList().isEmpty());
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_EQ(Messages()[0], "对不起，没有库存，不能出库！\r\n建议：先设置期初库存或者先入库或者在参数设置里将\"允许负库存\"设为√状态");

    exec("insert into aAuditor(ComUnit_ID,List_No,Material_ID,StorePos_ID,In_Num,Out_Num,InWare_No,aOrder_ID) "
         "values(?,1,'01020007','1',10,0,'RK1',1)",
         {kUnit});
    Main_F->Item("NBD")->trigger();
    ASSERT_EQ(Main_F->MdiArea->subWindowList().size(), 1);
    auto* w = qobject_cast<TOutMemo_F*>(Main_F->MdiArea->activeSubWindow()->widget());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->pOprHint->text(), "新建记录");
    EXPECT_EQ(w->StringGrid1->RowCount() - 1, 15) << "16 rows with the title row";
    EXPECT_EQ(w->eOutBase_No->text(), "XS2405-00001");
    EXPECT_EQ(w->ActionCode, 'A');
    Main_F->Item("NBD")->trigger();
    EXPECT_EQ(Main_F->MdiArea->subWindowList().size(), 1);

    // Each kind keeps its own window, its own rules and its own labels.
    const struct {
        const char* item;
        char kind;
        const char* billType;
        const char* dateLabel;
    } kinds[] = {
        {"NBI", 'Y', "4", "退货日期"}, {"NBJ", 'D', "5", "出库日期"}, {"NBL", 'K', "2", "出库日期"}, {"NMateBad", 'B', "3", "出库日期"},
    };
    for (const auto& k : kinds) {
        Main_F->Item(k.item)->trigger();
        auto* o = qobject_cast<TOutMemo_F*>(Main_F->MdiArea->activeSubWindow()->widget());
        ASSERT_NE(o, nullptr) << k.item;
        EXPECT_EQ(o->OutKind, k.kind);
        EXPECT_EQ(o->BillType, k.billType);
        EXPECT_EQ(o->lPerOut_Date->text(), QString::fromUtf8(k.dateLabel));
        EXPECT_EQ(o->pOprHint->text(), "新建记录") << k.item;
        EXPECT_EQ(DBVarObj->OutBillKind, k.kind) << "the open window's kind is the application's";
    }
    EXPECT_EQ(Main_F->MdiArea->subWindowList().size(), 5);
    // The sales out window keeps refusing a minus sign while a return is open.
    Main_F->MdiArea->setActiveSubWindow(Main_F->MdiArea->subWindowList().first());
    QApplication::processEvents();
    w->StringGrid1->setFocus();
    w->StringGrid1->SetCells(w->col(iName), 1, "板蓝根颗粒");
    const QModelIndex qty = w->StringGrid1->model()->index(0, w->col(iNum) - 1);
    QTest::mouseClick(w->StringGrid1->viewport(), Qt::LeftButton, {}, w->StringGrid1->visualRect(qty).center());
    ASSERT_EQ(w->StringGrid1->Col(), w->col(iNum));
    QTest::keyClicks(w->StringGrid1, "-2");
    EXPECT_EQ(w->StringGrid1->Cells(w->col(iNum), 1), "2");
}

// The POS front desk opens modally, in POS mode, on a new numbered sale.
TEST_F(OutMemoWindowTest, ThePosFrontDeskOpensOnANewNumberedSale) {
    new TMain_F;
    Main_F->show();
    SysPara.PermitOut = QStringLiteral("Y");
    char mode = 0;
    char action = 0;
    QString number;
    OnNextModal([&](QWidget* m) {
        if (auto* w = qobject_cast<TOutMemo_F*>(m)) {
            mode = w->PosMode;
            action = w->ActionCode;
            number = w->eOutBase_No->text();
        }
        t.dialogs.answers = {IDNO};
        if (m) m->close();
    });
    Main_F->Item("NPosOut")->trigger();
    EXPECT_EQ(mode, 'Y');
    EXPECT_EQ(action, 'A');
    EXPECT_EQ(number, "XS2405-00001");
}

// A scanned barcode fills the row priced by the business type and moves on; the totals follow
// the quantity; another business type re-prices the rows after asking.
TEST_F(OutMemoWindowTest, ScannedBarcodeFillsThePricedRowAndTheTotalsFollow) {
    TOutMemo_F* w = open('N');
    ASSERT_EQ(w->StringGrid1->Col(), w->col(iBar_No));
    scan("6923456789012");
    EXPECT_EQ(at(iID, 1), "01020007");
    EXPECT_EQ(at(iName, 1), "板蓝根颗粒");
    EXPECT_EQ(at(iNum, 1), "1");
    EXPECT_EQ(at(iAgio, 1), "1.0");
    EXPECT_EQ(at(iUnitPrice, 1), "15.80");
    EXPECT_EQ(at(iAmt, 1), "15.80");
    EXPECT_EQ(w->StringGrid1->Row(), 2);
    EXPECT_EQ(w->StringGrid1->Col(), w->col(iBar_No));

    // Typing over the filled quantity replaces it.
    go(iNum, 1);
    type("3", false);
    EXPECT_EQ(at(iNum, 1), "3");
    EXPECT_EQ(at(iAmt, 1), "47.40");
    EXPECT_EQ(w->eOShould_Amt->text(), "47.40");
    EXPECT_EQ(w->eOReal_Amt->text(), "47.40");

    // An unknown code stays for correcting, and is told.
    go(iBar_No, 2);
    scan("123");
    EXPECT_EQ(at(iBar_No, 2), "123");
    EXPECT_TRUE(at(iID, 2).isEmpty());
    EXPECT_EQ(w->StringGrid1->Row(), 2);
    EXPECT_EQ(Messages(), QStringList({"没有条码号为“123”的药品！"}));
    t.dialogs.shown.clear();

    // Wholesale from the picker: No keeps the prices, Yes takes the wholesale ones.
    const auto pickBiz = [&](int answer) {
        t.dialogs.answers << answer;
        WhenShown<TPopCode_F>([](TPopCode_F* f) { choose(f, "oBizType_ID", "1"); });
        w->eoBizType_ID->setText("2");   // retail, then the picker starts on an empty search
        w->eoBizType_ID->clear();
        emit w->eoBizType_ID->ButtonClick();
    };
    pickBiz(IDNO);
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_EQ(Messages().last(), "所有记录都将被更新为批发价，继续吗？");
    EXPECT_EQ(at(iUnitPrice, 1), "15.80");
    pickBiz(IDYES);
    EXPECT_EQ(at(iUnitPrice, 1), "12.50");
    EXPECT_EQ(at(iAmt, 1), "37.50");
    EXPECT_EQ(w->eOShould_Amt->text(), "37.50");
    EXPECT_EQ(at(iScore, 1), "37.50") << "the points follow the new price";
    EXPECT_EQ(w->eIndividual_Integral->text(), "37.50");
}

// Discounts and tax give the price after discount; the document total sums the rows; an
// impossible quantity is refused and leaves the footer.
TEST_F(OutMemoWindowTest, DiscountTaxAndQuantityLimitOfTheRows) {
    TOutMemo_F* w = open('N');
    scan("6923456789012");
    scan("6923456789029");
    go(iNum, 1);
    clearCell();
    type("3", false);
    go(iAgio, 1);
    clearCell();
    type("0.85", false);
    go(iNum, 2);
    clearCell();
    type("2", false);
    EXPECT_EQ(at(iOutPrice, 1), "13.43");
    EXPECT_EQ(at(iAmt, 1), "40.29");
    EXPECT_EQ(at(iAmt, 2), "16.70");
    EXPECT_EQ(w->eOShould_Amt->text(), "56.99");
    Screenshot(w, "sales_out_rows");

    go(iNum, 1);
    clearCell();
    type("9999999999999", false);
    const QString footer = w->eOShould_Amt->text();
    EXPECT_TRUE(Messages().isEmpty());
    type("9", false);   // one digit more than a quantity holds
    EXPECT_TRUE(Messages().contains("数量录入错误！"));
    EXPECT_EQ(w->eOShould_Amt->text(), footer) << "the footer stays";
}

TEST_F(OutMemoWindowTest, TypedPriceAfterDiscountGivesTheDiscountWithTax) {
    SysPara.CacuAgio = QStringLiteral("Y");
    SysPara.OutMemoTax = QStringLiteral("Y");
    addGoods("01030001", "阿莫西林胶囊", "0.25g*24粒", 50, 40, "6900000000001");
    TOutMemo_F* w = open('N');
    scan("6900000000001");
    go(iTax_Rate, 1);
    clearCell();
    type("13", false);
    go(iOutPrice, 1);
    clearCell();
    type("50.85", false);
    EXPECT_EQ(at(iAgio, 1), "0.9");
    EXPECT_EQ(at(iAmt, 1), "50.85");
    EXPECT_EQ(w->eOShould_Amt->text(), "50.85");
}

// A return: its labels, business type 5 locked, rows at -1 and a quantity without a minus
// sign refused where it stands.
TEST_F(OutMemoWindowTest, SalesReturnTakesNegativeQuantitiesOnly) {
    TOutMemo_F* w = open('Y');
    EXPECT_EQ(w->lPerOut_Date->text(), "退货日期");
    EXPECT_EQ(w->lOutBase_No->text(), "退货单号");
    EXPECT_EQ(w->lAmtMode->text(), "退货方式");
    EXPECT_EQ(w->lRemark->text(), "退货原因");
    EXPECT_EQ(w->eoBizType_ID->text(), "5");
    EXPECT_FALSE(w->eoBizType_ID->isEnabled());
    EXPECT_TRUE(w->lReturnHint->isVisible());
    scan("6923456789012");
    EXPECT_EQ(at(iNum, 1), "-1");
    go(iNum, 1);
    clearCell();
    type("2");
    EXPECT_EQ(Messages().value(0), "若是退货，请输入负数！");
    EXPECT_EQ(w->StringGrid1->Col(), w->col(iNum));
    EXPECT_EQ(w->StringGrid1->Row(), 1);
    clearCell();
    type("-2");
    EXPECT_EQ(at(iAmt, 1), "-31.60");
    EXPECT_EQ(w->eNumSum->text(), "-2");
    Screenshot(w, "sales_return");
}

// A loss report: its client is created once per unit and the price columns are hidden.
TEST_F(OutMemoWindowTest, LossReportCreatesItsClientOnceAndHidesPrices) {
    TOutMemo_F* w = open('B');
    EXPECT_EQ(w->eClient_ID2->text(), "matebad001");
    EXPECT_EQ(w->mClient_Name->text(), "药品报损");
    EXPECT_FALSE(w->mClient_Name->isEnabled());
    for (GridRole r : {iUnitPrice, iAgio, iOutPrice, iTax_Rate, iAmt, iLowest_Amt, iRefPrice, iLastPrice, iProfit})
        EXPECT_FALSE(w->Visible(r)) << r;
    w->btnCancelClick();
    w->btnAddClick();
    EXPECT_EQ(value("select count(*) from aClient where Client_ID='matebad001' and ComUnit_ID=? and Client_Name='药品报损' "
                    "and ClientType_ID='00' and C_Abbr='SPBS'",
                    {kUnit}),
              "1");
    scan("6923456789012");
    EXPECT_EQ(at(iName, 1), "板蓝根颗粒");
    EXPECT_TRUE(at(iUnitPrice, 1).isEmpty());
    EXPECT_EQ(at(iAgio, 1), "1.0");
    Screenshot(w, "loss_report");
}

// Row commands: the 101st row warns before its picker and can stop; an operator restricted
// from changing quantities may neither delete nor insert rows.
TEST_F(OutMemoWindowTest, RowLimitWarningAndRestrictedRowCommands) {
    TOutMemo_F* w = open('N');
    w->StringGrid1->SetRowCount(102);
    go(iID, 101);
    QString warned;
    WhenShown<TmyMsgBox_F>([&](TmyMsgBox_F* box) {
        warned = box->windowTitle() + "|" + box->eTitle->toPlainText();
        box->Button2->click();
    });
    QTest::keyClick(w->StringGrid1, Qt::Key_Return);
    EXPECT_TRUE(warned.startsWith("警告！|当前出库单的行数已超过100行，")) << warned.toStdString();
    EXPECT_TRUE(warned.contains("修改时再补录上剩余的行。"));
    EXPECT_TRUE(at(iID, 101).isEmpty());

    AddGroup("G1", {"BD", "X4"});
    AddOperator("U1", "营业员", "G1", "");
    DBVarObj->LoadOperator("U1");
    w->btnDelete->setEnabled(true);
    w->btnInsert->setEnabled(true);
    const int rows = w->StringGrid1->RowCount();
    w->DeleteCurrentRow();
    w->InsertRowBefore();
    QTest::keyClick(w->StringGrid1, Qt::Key_Insert, Qt::AltModifier);
    EXPECT_EQ(Messages(), QStringList({"禁止修改出库数量时不能删除行", "禁止修改出库数量时不能插入行", "禁止修改出库数量时不能插入行"}));
    EXPECT_EQ(w->StringGrid1->RowCount(), rows);
}

// Concise mode: a typed name is searched literally, quotes and wildcards included.
TEST_F(OutMemoWindowTest, ConciseNameSearchMatchesTheTypedTextLiterally) {
    SysPara.SysModel = 1;
    SysPara.ScanBar = QStringLiteral("N");
    addGoods("01040001", "维C'%泡腾片", "1g*10片", 12, 10);
    addGoods("01040002", "维C咀嚼片", "1g*30片", 9, 7);
    TOutMemo_F* w = open('N');
    ASSERT_EQ(w->StringGrid1->Col(), w->col(iName));
    type("维C'%");
    EXPECT_EQ(at(iID, 1), "01040001");
    EXPECT_EQ(at(iName, 1), "维C'%泡腾片");
    EXPECT_EQ(at(iNum, 1), "1");
    go(iName, 2);
    type("维C_");
    EXPECT_TRUE(at(iID, 2).isEmpty()) << "an underscore is no wildcard";
    EXPECT_EQ(at(iName, 2), "维C_");
    SysPara.SysModel = 0;
}

// A picked goods row takes its price by the business type, or the client's last sale price
// when that comes first.
TEST_F(OutMemoWindowTest, PickedGoodsArePricedByBusinessTypeOrTheLastSale) {
    addGoods("01050001", "藿香正气水", "10ml*10支", 9.80, 7.20, "", 6.50);
    exec("insert into aOutMemo(ComUnit_ID,Order_ID,OutBase_No,RowNo,Material_ID,Client_ID2,Out_UnitPrice,oBillType_ID,PerOut_Date) "
         "values(?,1,'XS2405-00009',1,'01050001','C01',8.88,1,'2024-05-01')",
         {kUnit});
    const struct {
        const char* bizType;
        const char* jobPriceSale;
        const char* priorPrice;
        const char* client;
        const char* price;
    } cases[] = {
        {"2", "N", "N", "C01", "9.80"},   // 零售
        {"1", "N", "N", "C01", "7.20"},   // 批发
        {"3", "N", "N", "C01", "6.50"},   // 直销: the lowest price
        {"2", "L", "N", "C01", "6.50"},
        {"2", "Y", "N", "C01", "7.20"},
        {"2", "N", "Y", "C01", "8.88"},   // the client's last sale price comes first
        {"2", "N", "Y", "C02", "9.80"},   // when she ever bought the goods
        {"1", "N", "Y", "C02", "7.20"},
    };
    for (const auto& c : cases) {
        SysPara.JobPriceSale = QString::fromLatin1(c.jobPriceSale);
        SysPara.PriorPriceGet = QString::fromLatin1(c.priorPrice);
        TOutMemo_F* w = open('N');
        w->eClient_ID2->setText(QString::fromLatin1(c.client));
        w->eoBizType_ID->setText(QString::fromLatin1(c.bizType));
        go(iID, 1);
        WhenShown<TPopCode_F>([](TPopCode_F* f) { choose(f, "Material_ID", "01050001"); });
        QTest::keyClick(w->StringGrid1, Qt::Key_F2);
        EXPECT_EQ(at(iName, 1), "藿香正气水") << c.bizType << c.jobPriceSale;
        EXPECT_EQ(at(iUnitPrice, 1), QString::fromLatin1(c.price)) << c.bizType << c.jobPriceSale << c.priorPrice << c.client;
        EXPECT_EQ(at(iNum, 1), "1");
        EXPECT_EQ(w->StringGrid1->Col(), w->col(iNum)) << "the cursor waits on the quantity";
    }
    SysPara.JobPriceSale = SysPara.PriorPriceGet = QString();
}

// The prices a new sale gives goods that have none go into the dictionary, in the saving
// transaction; prices already kept stay.
TEST_F(OutMemoWindowTest, DictionaryTakesOnlyMissingPricesInTheSavingTransaction) {
    addGoods("01060001", "新品药", "1盒", 0, 0, "6900000000099");
    TOutMemo_F* w = open('N');
    scan("6900000000099");
    scan("6923456789012");
    go(iUnitPrice, 1);
    clearCell();
    type("9.9", false);
    go(iUnitPrice, 2);
    clearCell();
    type("16", false);
    const auto statements = w->SaveDictPrices();
    ASSERT_EQ(statements.size(), 2);
    RunSave([&](SqlTransaction& tx) {
        for (const auto& [sql, values] : statements) tx.Exec(sql, values);
    });
    EXPECT_EQ(value("select Retail_Price from aMaterial where Material_ID='01060001'"), "9.9");
    EXPECT_EQ(value("select Retail_Price from aMaterial where Material_ID='01020007'"), "15.8") << "a kept price stays";
    EXPECT_EQ(value("select Job_Price from aMaterial where Material_ID='01060001'"), "0");
}

// Column widths are kept in ACol.ini [Out] under their own keys; a layout kept under the keys
// of an earlier version is taken over once, and a width kept under both takes today's key.
TEST_F(OutMemoWindowTest, ColumnWidthsKeepTheirKeysAndEarlierLayoutsSurvive) {
    const QString path = AppSetup.AppPath + "ACol.ini";
    {
        TIniFile ini(path);
        ini.WriteString("Out", "iAgio", "77");          // earlier key only
        ini.WriteString("Out", "iRemain_Num", "50");    // earlier key and today's key
        ini.WriteString("Out", "iSaveNum", "88");
        ini.WriteString("Out", "iRow_Remark", "90");    // hidden by a parameter
    }
    TOutMemo_F* w = open('N');
    EXPECT_EQ(w->StringGrid1->ColWidths(w->col(iAgio)), 77);
    EXPECT_EQ(w->StringGrid1->ColWidths(w->col(iRemain_Num)), 88);
    EXPECT_EQ(w->StringGrid1->ColWidths(w->col(iRow_Remark)), -1);
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadSection("Out"), (QStringList{"iSaveNum", "iRow_Remark", "iOut_Agio"}));
    EXPECT_EQ(ini.ReadString("Out", "iOut_Agio", ""), "77");

    w->StringGrid1->SetColWidths(w->col(iOutPrice), 66);
    w->StringGrid1->SetColWidths(w->col(iUnitPrice), 71);
    w->SaveColWidths();
    TIniFile saved(path);
    EXPECT_EQ(saved.ReadString("Out", "iOut_UnitPrice", ""), "66");
    EXPECT_EQ(saved.ReadString("Out", "iRetail_Price", ""), "71");
    EXPECT_EQ(saved.ReadString("Out", "iRow_Remark", ""), "90") << "a hidden column keeps its width";
}

// The window's hot keys from the grid: Ctrl+F hides and shows the stock column, Ctrl+F1 opens
// the client's purchase history once there is a client, Alt+R is 登记验方 (not 删除一行&R).
TEST_F(OutMemoWindowTest, HotKeysHideTheStockShowTheClientHistoryAndRegisterAPrescription) {
    TOutMemo_F* w = open('N');
    QTest::keyClick(w->StringGrid1, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(w->StringGrid1->ColWidths(w->col(iRemain_Num)), -1);
    EXPECT_TRUE(w->NHideRemainNum->isChecked());
    QTest::keyClick(w->StringGrid1, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(w->StringGrid1->ColWidths(w->col(iRemain_Num)), 62);

    QString history;
    const auto watchHistory = [&history] {
        OnNextModal([&history](QWidget* m) {
            history = m ? m->windowTitle() : QString();
            if (m) m->close();
        });
    };
    w->eClient_ID2->clear();
    EXPECT_FALSE(w->NBuyHis->isVisible());
    QTest::keyClick(w->StringGrid1, Qt::Key_F1, Qt::ControlModifier);
    EXPECT_FALSE(w->eAmt->hasFocus()) << "Ctrl+F1 is not the front desk's F1";
    exec("insert into aClient(ComUnit_ID,Client_ID,Client_Name,ClientType_ID) values(?,'C01','李四','01')", {kUnit});
    w->eClient_ID2->setText("C01");
    EXPECT_TRUE(w->NBuyHis->isVisible());
    watchHistory();
    w->StringGrid1->setFocus();
    QTest::keyClick(w->StringGrid1, Qt::Key_F1, Qt::ControlModifier);
    EXPECT_TRUE(history.contains(QStringLiteral("购物历史"))) << history.toStdString();

    go(iBar_No, 1);
    type("6923456789012");
    go(iNum, 1);
    t.dialogs.answers = {IDNO};   // not now
    QTest::keyClick(w->StringGrid1, Qt::Key_R, Qt::AltModifier);
    EXPECT_EQ(Messages(), QStringList{"处方登记后，当前销售单就不能再加入药品，确实要登记吗？"});
    EXPECT_EQ(at(iName, 1), "板蓝根颗粒") << "no line deleted";
}

// 库间调拨 names a source and a destination warehouse in place of the client; the destination
// is picked among the other warehouses, and the save receives the goods there.
TEST_F(OutMemoWindowTest, TransferTakesADestinationWarehouseOtherThanTheSource) {
    exec("insert into aStorePos(ComUnit_ID,StorePos_ID,StorePos_Name) values(?,2,'门市仓库')", {kUnit});
    exec("insert into aAuditor(ComUnit_ID,List_No,Material_ID,StorePos_ID,In_Num,Out_Num,InWare_No,aOrder_ID,Batch_No,Unit_Price) "
         "values(?,1,'01020007',1,10,0,'RK1',1,'P2405',6)",
         {kUnit});
    TOutMemo_F* w = open('K');
    EXPECT_EQ(w->lStorePos_ID->text(), "源仓库");
    EXPECT_TRUE(w->eStorePos_ID2->isVisible());
    EXPECT_FALSE(w->eClient_ID2->isVisible());
    EXPECT_FALSE(w->eCo_Seller->isVisible());
    ASSERT_EQ(w->eStorePos_ID->text(), "1");
    QStringList offered;
    WhenShown<TPopCode_F>([&offered](TPopCode_F* f) {
        TResultModel* m = f->DBGrid_Code->Model();
        for (int r = 0; r < m->rowCount(); ++r) offered << m->RawText(r, m->FieldIndex(QStringLiteral("StorePos_ID"))).trimmed();
        choose(f, "StorePos_ID", "2");
    });
    emit w->eStorePos_ID2->ButtonClick();
    EXPECT_EQ(offered, QStringList{"2"});
    EXPECT_EQ(w->eStorePos_ID2->text(), "2");
    EXPECT_EQ(w->eStorePos_Name2->text(), "门市仓库");

    // 保存 sends the row to warehouse 2, the internal client of the document, and receives it there.
    scan("6923456789012");
    QTest::keyClick(w->StringGrid1, Qt::Key_F5);
    EXPECT_EQ(Messages(), QStringList{});
    const QString no = value("select max(OutBase_No) from aOutMemo");
    ASSERT_FALSE(no.isEmpty());
    EXPECT_EQ(value("select trim(Client_ID2) || '/' || trim(ClientType_ID) || '/' || oBillType_ID from aOutMemo where OutBase_No=?", {no}),
              "2/00/2");
    EXPECT_EQ(value("select StorePos_ID || '/' || cast(In_Num as integer) || '/' || iBillType_ID || '/' || trim(Supplier_Com) || '/' || "
                    "trim(Batch_No) from aAuditor where HeadOutBase_No=?",
                    {no}),
              "2/1/3/1/P2405");
}

// The grid's menu inserts rows under the same restriction as the button and Alt+Insert.
TEST_F(OutMemoWindowTest, TheGridMenuInsertsRowsUnderTheRestriction) {
    TOutMemo_F* w = open('N');
    AddGroup("G1", {"BD", "X4"});
    AddOperator("U1", "营业员", "G1", "");
    DBVarObj->LoadOperator("U1");
    w->btnInsert->setEnabled(true);
    const int rows = w->StringGrid1->RowCount();
    for (QAction* a : w->NInsert->menu()->actions()) a->trigger();
    EXPECT_EQ(Messages(), QStringList({"禁止修改出库数量时不能插入行", "禁止修改出库数量时不能插入行"}));
    EXPECT_EQ(w->StringGrid1->RowCount(), rows);
}

// A row picked by batch takes the batch's store and stock; a return's row picked from an
// earlier sale takes the store the goods left and names that sale.
TEST_F(OutMemoWindowTest, BatchAndSoldRowPickersFillTheRowFromTheChosenRow) {
    exec("insert into aStorePos(ComUnit_ID,StorePos_ID,StorePos_Name) values(?,2,'门市仓库')", {kUnit});
    exec("insert into aAuditor(ComUnit_ID,List_No,Material_ID,StorePos_ID,In_Num,Out_Num,InWare_No,aOrder_ID,Batch_No,"
         "Valid_Date) values(?,1,'01020007','2',7,0,'RK1',1,'P1','2026-01-31')",
         {kUnit});
    SysPara.OutArith = QStringLiteral("B");
    SysPara.MutiStoreOut = QStringLiteral("Y");   // every store's batches on offer
    TOutMemo_F* w = open('N');
    go(iID, 1);
    WhenShown<TPopCode_F>([](TPopCode_F* f) { choose(f, "Batch_No", "P1"); });
    QTest::keyClick(w->StringGrid1, Qt::Key_F2);
    EXPECT_EQ(at(iID, 1) + '|' + at(iName, 1) + '|' + at(iBatch_No, 1) + '|' + at(iStorePos_ID, 1) + '|' + at(iRemain_Num, 1),
              "01020007|板蓝根颗粒|P1|2|7")
        << Messages().join('/').toStdString();
    SysPara.OutArith = QString();

    exec("insert into aOutMemo(ComUnit_ID,Order_ID,OutBase_No,RowNo,Material_ID,Client_ID2,Out_UnitPrice,oBillType_ID,"
         "PerOut_Date,OStorePos_ID,PerOut_Num,Batch_No) values(?,1,'XS2405-00009',1,'01020008','C01',8.88,1,'2024-05-01',2,3,'P2')",
         {kUnit});
    SysPara.OutRidByOuted = QStringLiteral("Y");
    w = open('Y');
    w->eClient_ID2->setText("C01");
    go(iID, 1);
    WhenShown<TPopCode_F>([](TPopCode_F* f) { choose(f, "OutBase_No", "XS2405-00009"); });
    QTest::keyClick(w->StringGrid1, Qt::Key_F2);
    EXPECT_EQ(at(iID, 1) + '|' + at(iName, 1) + '|' + at(iBatch_No, 1) + '|' + at(iStorePos_ID, 1),
              "01020008|感冒灵颗粒|P2|2");
    EXPECT_EQ(w->HeadNo, "XS2405-00009");
    SysPara.OutRidByOuted = SysPara.MutiStoreOut = QString();
}

// The freight fee and the client rebate each keep one service row in step with their field:
// a return's rebate of 20 stands at -1 × -20.00, the fee's row follows a new fee without a
// second row and goes when 算应收 is unticked; 拆零 turns 3 small units of a box of 4 into 0.75.
TEST_F(OutMemoWindowTest, SpecialRowsFollowTheirFieldsAndSplitUnitsConvert) {
    SysPara.RidClientPrize = SysPara.ViewTraffic = SysPara.BreakToTiny = QStringLiteral("Y");
    SysPara.DigitNumOfNum = QStringLiteral("2");
    TOutMemo_F* w = open('Y');
    w->eClient_Prize->setFocus();
    QTest::keyClicks(w->eClient_Prize, QStringLiteral("20"));
    QTest::keyClick(w->eClient_Prize, Qt::Key_Return);
    EXPECT_EQ((at(iName, 1) + '|' + at(iNum, 1) + '|' + at(iUnitPrice, 1) + '|' + at(iRow_Remark, 1)).toStdString(), "客户返利|-1|-20.00|返给客户的利")
        << Messages().join('/').toStdString() << w->eClient_Prize->isHidden() << w->eClient_Prize->text().toStdString();
    EXPECT_TRUE(at(iID, 1).startsWith("FW"));
    EXPECT_EQ(w->lOShould_Amt->text(), "返利后应收");
    EXPECT_FALSE(w->CanSelectCell(w->col(iNum), 1)) << "the field keeps the row";
    Screenshot(w, "out_memo_special_rows");

    w = open('N');
    w->cbTraffic_ToAmt->setChecked(true);
    const auto fee = [w](const char* text) {
        w->eTraffic_Fee->setFocus();
        w->eTraffic_Fee->selectAll();
        QTest::keyClicks(w->eTraffic_Fee, QLatin1String(text));
        QTest::keyClick(w->eTraffic_Fee, Qt::Key_Return);
    };
    fee("15");
    EXPECT_EQ(at(iName, 1) + '|' + at(iNum, 1) + '|' + at(iUnitPrice, 1) + '|' + at(iAmt, 1) + '|' + at(iRow_Remark, 1),
              "运输费用|1|15.00|15.00|运费算应收");
    fee("1a0");   // only digits and a point are taken
    EXPECT_EQ(w->eTraffic_Fee->text(), "10");
    EXPECT_EQ(at(iUnitPrice, 1), "10.00");
    EXPECT_EQ(at(iName, 2), "") << "no second freight row";
    QTest::mouseClick(w->cbTraffic_ToAmt, Qt::LeftButton);
    EXPECT_EQ(at(iID, 1) + at(iName, 1) + at(iUnitPrice, 1), "") << "a new document's row goes whole";

    // 拆零数量转换: 3 片 of a 盒 of 4 go out as 0.75 盒; goods kept in 片 are split on stock-in only.
    exec("update aMaterial set Pack_Num=4,Mid_Unit='盒',Tiny_Unit='片' where Material_ID='01020007'");
    go(iBar_No, 1);
    scan("6923456789012");
    go(iNum, 1);
    WhenShown<TSplitNum_F>([](TSplitNum_F* d) {
        EXPECT_EQ(d->lUnit1->text(), "片 (小单位)");
        EXPECT_EQ(d->ePack_Num->text(), "4");
        d->eNum1->setText(QStringLiteral("3"));
        d->btnOK->click();
    });
    w->PopupMenu1Popup();
    ASSERT_TRUE(w->NSplitNum->isVisible() && w->NSplitNum->isEnabled());
    w->NSplitNum->trigger();
    EXPECT_EQ(at(iNum, 1), "0.75");
    w->StringGrid1->SetCells(w->col(iUnit), 1, QStringLiteral("片"));
    w->NSplitNum->trigger();
    EXPECT_EQ(Messages().last(), "以小单位为计量单位进行核算时，只能进行入库拆零！");
    EXPECT_EQ(at(iNum, 1), "0.75");
    // 拆零售价: the 片's retail price from the split-unit picker.
    exec("update aMaterial set Mid_RetailPrice=15.8,Tiny_RetailPrice=4.5 where Material_ID='01020007'");
    WhenShown<TPopCode_F>([](TPopCode_F* f) { choose(f, "Cur_Unit", "片"); });
    w->NSplitPrice->trigger();
    EXPECT_EQ(at(iUnitPrice, 1), "4.50");
}

// 定位到固定行 takes a row number only; 继续定位下一个 finds the next row of the last located code.
TEST_F(OutMemoWindowTest, GoToARowAndFindTheNextRowOfACode) {
    TOutMemo_F* w = open('N');
    for (const char* code : {"6923456789012", "6923456789029", "6923456789012"}) scan(code);
    go(iNum, 2);
    const auto goTo = [w](const char* answer) {
        WhenShown<TmyInputQuery_F>([answer](TmyInputQuery_F* box) {
            box->eInput->setText(QString::fromLatin1(answer));
            box->btnOK->click();
        });
        w->NGoTo->trigger();
    };
    goTo("abc");
    EXPECT_EQ(Messages().last(), "行号输入错误，只能是数字");
    EXPECT_EQ(w->StringGrid1->Row(), 2);
    goTo("99");
    EXPECT_EQ(Messages().last(), QStringLiteral("超过了最大行号%1").arg(w->StringGrid1->RowCount() - 1));
    goTo("3");
    EXPECT_EQ(w->StringGrid1->Row(), 3);

    go(iNum, 1);
    w->LocateCode = QStringLiteral("01020007");
    QTest::keyClick(w->StringGrid1, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(w->StringGrid1->Row(), 3);
}

// 从入库单导入 replaces the grid with the bill's rows, each with its batch and its price by the
// business type; 供货价 shows the batch's stock-in prices with a tenth on top.
TEST_F(OutMemoWindowTest, ImportFromAStockInBillAndTheSupplyPrice) {
    for (int i = 1; i <= 3; ++i)
        exec("insert into aAuditor(ComUnit_ID,List_No,Material_ID,StorePos_ID,In_Num,Out_Num,InWare_No,aOrder_ID,Batch_No,iBillType_ID,"
             "Unit_Price) values(?,?,?,'1',?,0,'RK9',?,?,1,?)",
             {kUnit, i, i == 2 ? "01020008" : "01020007", i * 2, i, QStringLiteral("B%1").arg(i), i == 3 ? 12.0 : 10.0});
    TOutMemo_F* w = open('N');
    scan("6923456789029");   // replaced by the import
    WhenShown<TPopCode_F>([](TPopCode_F* f) { choose(f, "InWare_No", "RK9"); });
    w->NLoadFromIn->trigger();
    QStringList rows;
    for (int r = 1; r <= 4; ++r) rows << at(iID, r) + '/' + at(iNum, r) + '/' + at(iBatch_No, r) + '/' + at(iUnitPrice, r);
    EXPECT_EQ(rows, (QStringList{"01020007/2/B1/15.80", "01020008/4/B2/8.35", "01020007/6/B3/15.80", "///"}));
    EXPECT_EQ(w->eNumSum->text(), "12");

    go(iNum, 1);
    w->StringGrid1->SetCells(w->col(iBatch_No), 1, QStringLiteral("B1"));
    exec("update aAuditor set Batch_No='B1' where List_No=3");
    w->NSupplyPrice->trigger();
    EXPECT_EQ(Messages().last(), "当前药品的供货价为：11.00;  13.20;  ");
    go(iNum, 4);
    w->NSupplyPrice->trigger();
    EXPECT_EQ(Messages().last(), "当前行无药品，无法显示供货价");
}

// 选择服务项目 gives the row the service at its fee from the unit's service warehouse, made once.
TEST_F(OutMemoWindowTest, AServiceItemComesFromTheServiceWarehouse) {
    exec("insert into aMaterial(Material_ID,Material_Name,Use_Flag,Material_BigType,Material_TinyType,MidType_ID,Retail_Price,M_Abbr) "
         "values('FW000009','送货上门','Y','FW','01','-',5,'SHSM')");
    TOutMemo_F* w = open('N');
    for (int row : {1, 2}) {
        go(iID, row);
        WhenShown<TPopCode_F>([](TPopCode_F* f) { choose(f, "Material_ID", "FW000009"); });
        w->NSelFW->trigger();
        EXPECT_EQ(at(iName, row) + '|' + at(iNum, row) + '|' + at(iUnitPrice, row) + '|' + at(iStorePos_ID, row) + '|' +
                      at(iStorePos_Name, row),
                  "送货上门|1|5|-1|服务仓库")
            << "the service's fee as the picker gives it";
    }
    EXPECT_EQ(value("select count(*) from aStorePos where ComUnit_ID=? and StorePos_Name='服务仓库'", {kUnit}), "1");
}

// With several warehouses for one document a row of 10 over warehouses holding 6 and 7 becomes
// rows of 6 and 4: the document still sells 10, and its points.
TEST_F(OutMemoWindowTest, ARowSplitsOverTheWarehousesThatHoldItsGoods) {
    stockInTwoWarehouses();
    exec("update aMaterial set Def_Num=10 where Material_ID='01020007'");
    SysPara.MutiStoreOut = QStringLiteral("Y");
    SysPara.PermitOut = QStringLiteral("N");
    TOutMemo_F* w = open('N');
    go(iBar_No, 1);
    scan("6923456789012");
    EXPECT_EQ(at(iStorePos_Name, 1) + '/' + at(iNum, 1) + '/' + at(iRemain_Num, 1), "主仓库/6/6");
    EXPECT_EQ(at(iStorePos_Name, 2) + '/' + at(iNum, 2) + '/' + at(iRemain_Num, 2), "门市仓库/4/7");
    EXPECT_EQ(w->eNumSum->text(), "10");
    EXPECT_EQ(at(iScore, 1) + '/' + at(iScore, 2), "94.80/63.20") << "each row the points of its own share";
    EXPECT_EQ(w->eIndividual_Integral->text(), "158.00");
}

// A row's points follow its amount whatever changes it: a typed discount, a price after
// discount that gives the discount (a split over warehouses: see above).
TEST_F(OutMemoWindowTest, RowPointsFollowTheAmountOfTheRow) {
    TOutMemo_F* w = open('N');
    scan("6923456789012");
    scan("6923456789029");
    go(iAgio, 1);
    clearCell();
    EXPECT_TRUE(at(iAgio, 1).isEmpty()) << "a discount being typed is not refilled";
    type("0.5", false);
    EXPECT_EQ(at(iAmt, 1) + '/' + at(iScore, 1), "7.90/7.90");
    EXPECT_EQ(w->eIndividual_Integral->text(), "16.25");

    SysPara.CacuAgio = QStringLiteral("Y");
    addGoods("01030001", "阿莫西林胶囊", "0.25g*24粒", 50, 40, "6900000000001");
    w = open('N');
    scan("6900000000001");
    go(iOutPrice, 1);
    clearCell();
    type("45", false);
    EXPECT_EQ(at(iAgio, 1), "0.9");
    EXPECT_EQ(at(iAmt, 1) + '/' + at(iScore, 1), "45.00/45.00");
    EXPECT_EQ(w->eIndividual_Integral->text(), "45.00");
}

// 按类别选择 with every listed record: the goods in the list's order, each with its own default
// out quantity or the window's, priced by the business type.
TEST_F(OutMemoWindowTest, TheCategoryPickerFillsRowsInItsOrder) {
    exec("update aMaterial set Def_Num=3,M_Abbr='QQB' where Material_ID='01020008'");
    exec("update aMaterial set M_Abbr='QQA' where Material_ID='01020007'");
    TOutMemo_F* w = open('N');
    go(iID, 1);
    WhenShown<TSelByType_F>([](TSelByType_F* f) {
        QTest::keyClicks(f->eM_Abbr, "QQ");
        f->btnOK->click();
    });
    w->NSelByType->trigger();
    QStringList rows;
    for (int r = 1; r <= 3; ++r) rows << at(iID, r) + '/' + at(iNum, r) + '/' + at(iUnitPrice, r);
    EXPECT_EQ(rows, (QStringList{"01020007/1/15.80", "01020008/3/8.35", "//"}));
    EXPECT_TRUE(w->btnOK->isEnabled());
}

// A goods group chosen in the category picker brings its quantities to the rows it added; a
// cancelled picker adds nothing but still totals the rows and offers 保存.
TEST_F(OutMemoWindowTest, TheCategoryPickerBringsTheGroupsQuantitiesAndItsCancelStillTotals) {
    SysPara.BackMateNum = QStringLiteral("Y");
    exec("update aMaterial set Def_Num=3,M_Abbr='QQB' where Material_ID='01020008'");
    exec("update aMaterial set M_Abbr='QQA' where Material_ID='01020007'");
    exec("insert into aMateGroup(ComUnit_ID,List_No,MateGroup_Name,Material_ID,Mate_Num) values(?,1,'感冒组','01020008',5)", {kUnit});
    TOutMemo_F* w = open('N');
    go(iID, 1);
    WhenShown<TSelByType_F>([](TSelByType_F* f) {
        QTest::keyClicks(f->eM_Abbr, "QQ");
        f->eMateGroup_Name->setText(QStringLiteral("感冒组"));
        f->btnOK->click();
    });
    w->NSelByType->trigger();
    QStringList rows;
    for (int r = 1; r <= 2; ++r) rows << at(iID, r) + '/' + at(iNum, r);
    EXPECT_EQ(rows, (QStringList{"01020007/1", "01020008/5"}));
    EXPECT_EQ(w->eNumSum->text(), "6");
    EXPECT_EQ(w->StringGrid1->Col(), w->col(iNum));

    w->StringGrid1->SetCells(w->col(iNum), 2, QStringLiteral("9"));   // not yet totalled
    w->btnOK->setEnabled(false);
    go(iID, 3);
    WhenShown<TSelByType_F>([](TSelByType_F* f) { f->btnCancel->click(); });
    w->NSelByType->trigger();
    EXPECT_EQ(at(iID, 3), "");
    EXPECT_EQ(w->eNumSum->text(), "10");
    EXPECT_TRUE(w->btnOK->isEnabled());
}

// The warehouse picked in a row's cell gives the row that warehouse's stock, and the header
// takes it for the rows to come.
TEST_F(OutMemoWindowTest, ARowsPickedWarehouseBringsItsStockAndBecomesTheHeaders) {
    stockInTwoWarehouses();
    SysPara.MutiStoreOut = QStringLiteral("Y");
    TOutMemo_F* w = open('N');
    go(iBar_No, 1);
    scan("6923456789012");
    ASSERT_EQ(at(iStorePos_Name, 1), "主仓库");
    go(iStorePos_Name, 1);
    WhenShown<TPopCode_F>([](TPopCode_F* f) { choose(f, "StorePos_ID", "2"); });
    QTest::keyClick(w->StringGrid1, Qt::Key_Return);
    EXPECT_EQ(at(iStorePos_Name, 1) + '/' + at(iStorePos_ID, 1) + '/' + at(iRemain_Num, 1), "门市仓库/2/7");
    EXPECT_EQ(w->eStorePos_ID->text(), "2");
    // A cancelled picker leaves the row and the header.
    go(iStorePos_Name, 1);
    WhenShown<TPopCode_F>([](TPopCode_F* f) { f->reject(); });
    QTest::keyClick(w->StringGrid1, Qt::Key_Return);
    EXPECT_EQ(at(iStorePos_ID, 1) + '/' + w->eStorePos_ID->text(), "2/2");
}

// The code column follows the settings whatever the mouse did to the columns: the front desk
// shows it unless told otherwise, elsewhere it shows only where codes are scanned.
TEST_F(OutMemoWindowTest, TheCodeColumnComesBackAsSetWhenTheMouseLetsGo) {
    struct Case {
        char pos;
        const char *scanBar, *hidePosBarNo;
        bool shown;
    };
    for (const Case& c : {Case{'Y', "N", "N", true}, {'Y', "Y", "Y", false}, {0, "N", "N", false}, {0, "Y", "N", true}}) {
        SysPara.ScanBar = QString::fromLatin1(c.scanBar);
        SysPara.HidePosBarNo = QString::fromLatin1(c.hidePosBarNo);
        TOutMemo_F* w = open('N');
        w->PosMode = c.pos;
        w->InitGrid();
        const int code = w->col(iBar_No);
        EXPECT_EQ(w->StringGrid1->ColWidths(code) > 0, c.shown) << c.pos << c.scanBar << c.hidePosBarNo;
        w->StringGrid1->SetColWidths(code, c.shown ? -1 : 40);   // as a drag would leave it
        QTest::mouseRelease(w->StringGrid1->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(w->StringGrid1->ColWidths(code) > 0, c.shown) << c.pos << c.scanBar << c.hidePosBarNo;
    }
}

// 积分×系数 asks until it gets a number and makes the row's points that factor times its
// amount, the point rates aside, whether confirmed with 确定 or Enter; the menu offers it on a
// row with a quantity.
TEST_F(OutMemoWindowTest, PointsTimesAFactorAskUntilANumber) {
    SysPara.ScoreRate = QStringLiteral("2");
    TOutMemo_F* w = open('N');
    scan("6923456789012");
    for (auto [role, text] : {std::pair{iNum, "2"}, {iUnitPrice, "10.00"}, {iAgio, "0.9"}}) w->StringGrid1->SetCells(w->col(role), 1, QString::fromLatin1(text));
    go(iNum, 1);
    w->PopupMenu1Popup();
    EXPECT_TRUE(w->NScoreMutiPara->isVisible() && w->NScoreMutiPara->isEnabled());

    // Each box gets its answers in turn; a null answer cancels.
    std::function<void(QList<QStringList>)> answer = [&answer](QList<QStringList> boxes) {
        WhenShown<TmyInputQuery_F>([&answer, boxes](TmyInputQuery_F* box) mutable {
            EXPECT_EQ(box->windowTitle(), "积分金额");
            const QStringList tries = boxes.takeFirst();
            if (!boxes.isEmpty()) answer(boxes);
            for (const QString& a : tries) {
                if (a.isNull()) return box->btnCancel->click();
                box->eInput->setText(a);
                box->btnOK->click();
            }
        });
    };
    t.dialogs.shown.clear();
    answer({{QStringLiteral(" ")}, {QStringLiteral("abc")}, {QStringLiteral("1.5")}});
    w->NScoreMutiPara->trigger();
    EXPECT_EQ(Messages(), (QStringList{"请输入积分系数(如：1.5)！", "输入错误，请输入正确的数字！"}));
    EXPECT_EQ(at(iScore, 1), "27.00");
    EXPECT_EQ(w->eIndividual_Integral->text(), "27.00");

    answer({{QString()}});
    w->NScoreMutiPara->trigger();
    EXPECT_EQ(at(iScore, 1), "27.00");

    // Confirmed with Enter the box closes on the key's press; its release then reaches the grid,
    // which keeps the factor.
    WhenShown<TmyInputQuery_F>([](TmyInputQuery_F* box) {
        box->eInput->setText(QStringLiteral("2"));
        QTest::keyPress(box->eInput, Qt::Key_Return);
    });
    w->NScoreMutiPara->trigger();
    QTest::keyRelease(w->StringGrid1, Qt::Key_Return);
    EXPECT_EQ(at(iScore, 1), "36.00");
    EXPECT_EQ(w->eIndividual_Integral->text(), "36.00");

    go(iNum, 2);
    w->PopupMenu1Popup();
    EXPECT_FALSE(w->NScoreMutiPara->isEnabled());
}

// 数量×剂量(副数) multiplies every row's quantity by the doses typed; a cancelled box changes nothing.
TEST_F(OutMemoWindowTest, DosesMultiplyEveryRowsQuantity) {
    TOutMemo_F* w = open('N');
    scan("6923456789012");
    scan("6923456789029");
    w->StringGrid1->SetCells(w->col(iNum), 1, "2");
    w->StringGrid1->SetCells(w->col(iNum), 2, "0.5");
    const auto answer = [](const QString& text) {
        WhenShown<TmyInputQuery_F>([text](TmyInputQuery_F* box) {
            EXPECT_EQ(box->windowTitle(), "剂量(副数)");
            if (text.isNull()) return box->btnCancel->click();
            box->eInput->setText(text);
            box->btnOK->click();
        });
    };
    answer(QString());
    w->NDoseNum->trigger();
    EXPECT_EQ(at(iNum, 1), "2");
    // An empty answer is asked for again, with an example.
    t.dialogs.shown.clear();
    WhenShown<TmyInputQuery_F>([&answer](TmyInputQuery_F* box) {
        answer(QString());
        box->btnOK->click();
    });
    w->NDoseNum->trigger();
    EXPECT_EQ(Messages(), QStringList{"请输入副数(如：5)！"});
    EXPECT_EQ(at(iNum, 1), "2");
    answer("3");
    w->NDoseNum->trigger();
    EXPECT_EQ(at(iNum, 1), "6.00");
    EXPECT_EQ(at(iNum, 2), "1.50");
    EXPECT_EQ(at(iName, 3), "") << "the empty row stays empty";
}

// 收款天数 starts at 90 in a new document and is saved as typed; a document re-dated shows the
// number of its own month, which the save takes; 取消 leaves every field of the header and the
// grid's tools (历次售价 with 保存) closed.
TEST_F(OutMemoWindowTest, DaysToPayAndTheNumberFollowTheDocument) {
    SysPara.ViewGetDays = QStringLiteral("Y");
    exec("insert into aAuditor(ComUnit_ID,List_No,Material_ID,StorePos_ID,In_Num,Out_Num,InWare_No,aOrder_ID) "
         "values(?,1,'01020007','1',10,0,'RK1',1)",
         {kUnit});
    exec("insert into aClient(ComUnit_ID,Client_ID,Client_Name,ClientType_ID,Code_Status) values(?,'C1','张三药店','01','使用')", {kUnit});
    TOutMemo_F* w = open('N');
    w->eClient_ID2->setText("C1");
    ASSERT_TRUE(w->eGet_Days->isVisible());
    EXPECT_EQ(w->eGet_Days->text(), "90");
    EXPECT_EQ(w->eOutBase_No->text(), "XS2405-00001");
    w->eGet_Days->setFocus();
    w->eGet_Days->selectAll();
    QTest::keyClicks(w->eGet_Days, "3x0");   // only digits
    EXPECT_EQ(w->eGet_Days->text(), "30");
    w->ePerOut_Date->setFocus();
    w->ePerOut_Date->setDate(QDate(2024, 4, 1));
    EXPECT_EQ(w->eOutBase_No->text(), "XS2404-00001") << "the number of the date's month";
    w->resize(1280, 720);
    Screenshot(w, "sale_days_to_pay");
    w->StringGrid1->setFocus();
    go(iBar_No, 1);
    scan("6923456789012");
    QTest::keyClick(w->StringGrid1, Qt::Key_F5);
    EXPECT_EQ(Messages(), QStringList{});
    EXPECT_EQ(value("select OutBase_No||'|'||Get_Days||'|'||cast(PerOut_Date as date) from aOutMemo where RowNo=1"),
              "XS2404-00001|30|2024-04-01");
    EXPECT_EQ(w->eGet_Days->text(), "90") << "the next document starts again from 90";

    w->StringGrid1->setFocus();
    go(iBar_No, 1);
    scan("6923456789029");
    ASSERT_TRUE(w->btnHisPrice->isEnabled());
    t.dialogs.answers = {IDYES};
    QTest::mouseClick(w->btnCancel, Qt::LeftButton);
    for (QWidget* field : QList<QWidget*>{w->eLeaguer_Card, w->eInvoice_No, w->eGet_Days, w->eClient_ID2, w->ePerOut_Date, w->btnOK,
                                          w->btnLoc, w->btnHisPrice, w->btnAgio})
        EXPECT_FALSE(field->isEnabled()) << field->objectName().toStdString();
    EXPECT_TRUE(w->btnAdd->isEnabled());
}

// 开票 is offered with the invoice settings; ticked, the document is saved as invoiced, and
// reopened to modify it shows the tick again (as it does 算应收).
TEST_F(OutMemoWindowTest, TheInvoiceTickIsSavedAndReopened) {
    exec("insert into aAuditor(ComUnit_ID,List_No,Material_ID,StorePos_ID,In_Num,Out_Num,InWare_No,aOrder_ID) "
         "values(?,1,'01020007','1',10,0,'RK1',1)",
         {kUnit});
    exec("insert into aClient(ComUnit_ID,Client_ID,Client_Name,ClientType_ID,Code_Status) values(?,'C1','张三药店','01','使用')", {kUnit});
    EXPECT_FALSE(open('N')->cbIS_Invoice->isVisible()) << "no invoice setting, no tick";
    SysPara.ProfitRidInvoice = QStringLiteral("Y");
    SysPara.ViewTraffic = QStringLiteral("Y");
    TOutMemo_F* w = open('N');
    ASSERT_TRUE(w->cbIS_Invoice->isVisible());
    EXPECT_FALSE(w->cbIS_Invoice->isChecked());
    w->eClient_ID2->setText("C1");
    QTest::mouseClick(w->cbIS_Invoice, Qt::LeftButton);
    w->eTrafficMode_ID->setText("1");
    w->cbTraffic_ToAmt->setChecked(true);
    w->resize(1280, 720);
    Screenshot(w, "sale_invoice_tick");
    w->StringGrid1->setFocus();
    go(iBar_No, 1);
    scan("6923456789012");
    QTest::keyClick(w->StringGrid1, Qt::Key_F5);
    EXPECT_EQ(Messages(), QStringList{});
    const QString no = value("select max(OutBase_No) from aOutMemo");
    EXPECT_EQ(value("select IS_InVoice||'|'||Traffic_ToAmt from aOutMemo where RowNo=1"), "Y|Y");

    bool invoiced = false, carried = false, shown = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* r = qobject_cast<TOutMemo_F*>(QApplication::activeModalWidget());
        shown = r != nullptr;
        if (!r) return;
        invoiced = r->cbIS_Invoice->isChecked();
        carried = r->cbTraffic_ToAmt->isChecked();
        t.dialogs.answers << IDNO;   // 数据尚未保存，要保存吗？
        r->close();
    });
    timer.start(0);
    ReopenDocument(QStringLiteral("ReopenOutMemo"), 'E', no, QStringLiteral("修改出库单"));
    ASSERT_TRUE(shown) << Messages().join('|').toStdString();
    EXPECT_TRUE(invoiced);
    EXPECT_TRUE(carried);
}

// A new document starts at its client; once the last document's client is there, at the
// salesperson (or the invoice number without one); with 光标定位到客户 always at the client.
TEST_F(OutMemoWindowTest, ANewDocumentStartsAtItsClient) {
    exec("insert into aAuditor(ComUnit_ID,List_No,Material_ID,StorePos_ID,In_Num,Out_Num,InWare_No,aOrder_ID) "
         "values(?,1,'01020007','1',10,0,'RK1',1)",
         {kUnit});
    exec("insert into aClient(ComUnit_ID,Client_ID,Client_Name,ClientType_ID,Code_Status) values(?,'C1','张三药店','01','使用')", {kUnit});
    TOutMemo_F* w = open('N');
    QApplication::setActiveWindow(w);
    const auto focused = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };
    QTest::mouseClick(w->btnCancel, Qt::LeftButton);
    QTest::mouseClick(w->btnAdd, Qt::LeftButton);
    EXPECT_EQ(focused(), "eClient_ID2");

    w->eClient_ID2->setText("C1");
    w->StringGrid1->setFocus();
    go(iBar_No, 1);
    scan("6923456789012");
    QTest::keyClick(w->StringGrid1, Qt::Key_F5);
    ASSERT_EQ(value("select count(*) from aOutMemo"), "1") << Messages().join('|').toStdString();
    EXPECT_EQ(w->eClient_ID2->text(), "C1") << "the next document keeps the client";
    EXPECT_EQ(focused(), "eCo_Seller");
    Screenshot(w, "sale_next_at_seller");
    w->eCo_Seller->hide();
    t.dialogs.answers = {IDYES};
    QTest::mouseClick(w->btnCancel, Qt::LeftButton);
    QTest::mouseClick(w->btnAdd, Qt::LeftButton);
    EXPECT_EQ(focused(), "eInvoice_No");

    SysPara.CursorToClient = QStringLiteral("Y");
    t.dialogs.answers = {IDYES};
    QTest::mouseClick(w->btnCancel, Qt::LeftButton);
    QTest::mouseClick(w->btnAdd, Qt::LeftButton);
    EXPECT_EQ(focused(), "eClient_ID2");
}

// 查询/修改 and 明细查询 open the outgoing document query and its detail query.
TEST_F(OutMemoWindowTest, TheQueryButtonsOpenTheOutgoingQueries) {
    new TMain_F;
    Main_F->show();
    Main_F->Item("NBD")->trigger();
    auto* w = qobject_cast<TOutMemo_F*>(Main_F->MdiArea->activeSubWindow()->widget());
    ASSERT_NE(w, nullptr);
    const struct {
        QPushButton* button;
        const char* title;
    } buttons[] = {{w->btnBill, "出库单据查询"}, {w->btnQry, "出库明细查询"}};
    for (const auto& b : buttons) {
        t.dialogs.shown.clear();
        QTest::mouseClick(b.button, Qt::LeftButton);
        ASSERT_TRUE(Main_F->MdiArea->activeSubWindow());
        EXPECT_EQ(Main_F->MdiArea->activeSubWindow()->widget()->windowTitle(), QString::fromUtf8(b.title));
        EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
    }
}

// On a new document the discount and tax 设置 are usable exactly while 保存 is: as the menu
// opens it, when the grid is entered, with a goods row, and on the next document a save starts.
TEST_F(OutMemoWindowTest, TheSettingButtonsFollowSaveOnANewDocument) {
    exec("insert into aAuditor(ComUnit_ID,List_No,Material_ID,StorePos_ID,In_Num,Out_Num,InWare_No,aOrder_ID) "
         "values(?,1,'01020007','1',10,0,'RK1',1)",
         {kUnit});
    exec("insert into aClient(ComUnit_ID,Client_ID,Client_Name,ClientType_ID,Code_Status) values(?,'C1','张三药店','01','使用')", {kUnit});
    SysPara.OutMemoTax = QStringLiteral("Y");
    new TMain_F;
    Main_F->resize(1280, 800);
    Main_F->show();
    QApplication::setActiveWindow(Main_F);
    Main_F->Item("NBD")->trigger();
    auto* w = qobject_cast<TOutMemo_F*>(Main_F->MdiArea->activeSubWindow()->widget());
    ASSERT_NE(w, nullptr);
    const auto expectInStep = [w](const char* when, bool saveOn) {
        EXPECT_EQ(w->btnOK->isEnabled(), saveOn) << when;
        for (QPushButton* b : {w->btnAgio, w->btnSetTax}) EXPECT_EQ(b->isEnabled(), saveOn) << when;
    };
    expectInStep("opened", false);
    w->eClient_ID2->setText("C1");
    w->StringGrid1->setFocus();
    expectInStep("grid entered", true);
    ClickCell(w, iBar_No, 1);
    QTest::keyClicks(w->StringGrid1, "6923456789012");
    QTest::keyClick(w->StringGrid1, Qt::Key_Return);
    expectInStep("goods row", true);
    Screenshot(w, "sale_settings_follow_save");
    QTest::mouseClick(w->btnOK, Qt::LeftButton);
    ASSERT_EQ(value("select count(*) from aOutMemo"), "1") << Messages().join('|').toStdString();
    EXPECT_EQ(w->ActionCode, 'A');
    expectInStep("next document", false);
    w->StringGrid1->setFocus();
    expectInStep("grid entered again", true);
}

// A loss report takes no payment, transport, seller or sales totals, whatever the shop shows on
// its sales: 其它 goes with the payment mode, and the seller's sales list leaves the menu.
TEST_F(OutMemoWindowTest, TheLossReportShowsNoPaymentTransportOrSalesTotals) {
    for (TFlagSetting* flag : {&SysPara.ViewTraffic, &SysPara.CacuFitPrice, &SysPara.ViewSaleProfit, &SysPara.RidClientPrize,
                               &SysPara.OutHisBuyAmt})
        *flag = QStringLiteral("Y");
    TOutMemo_F* sale = open('N');
    const auto moneyFields = [](TOutMemo_F* w) {
        return QList<QWidget*>{w->cbOtherAmtMode, w->lAmtMode,      w->eAmtMode_ID,    w->lTrafficMode,    w->eTrafficMode_ID,
                               w->lTraffic_Fee,   w->eTraffic_Fee,   w->cbTraffic_ToAmt, w->lFitPrice,       w->eFitPrice,
                               w->lSaleProfit,    w->eSaleProfit,    w->lClient_Prize,   w->eClient_Prize,   w->lClientPrizeSum,
                               w->eClientPrizeSum, w->lHisBuyAmt,    w->eHisBuyAmt,      w->lSeller,         w->eCo_Seller};
    };
    for (QWidget* f : moneyFields(sale)) EXPECT_TRUE(f->isVisible()) << "sales out shows " << f->objectName().toStdString();
    EXPECT_TRUE(sale->NSaleMemo->isVisible());
    TOutMemo_F* loss = open('B');
    for (QWidget* f : moneyFields(loss)) EXPECT_FALSE(f->isVisible()) << "loss report hides " << f->objectName().toStdString();
    EXPECT_FALSE(loss->NSaleMemo->isVisible());
    QTest::mouseClick(loss->btnCancel, Qt::LeftButton);
    QTest::mouseClick(loss->btnAdd, Qt::LeftButton);
    EXPECT_FALSE(loss->cbOtherAmtMode->isVisible()) << "a new loss report keeps the layout";
    Screenshot(loss, "loss_report_no_money");
}

// On the idle window 会员卡 and 票据号 are closed and drawn as closed, like the other header
// fields, not white like an open field.
TEST_F(OutMemoWindowTest, TheIdleWindowDrawsItsClosedCardAndInvoiceFieldsAsClosed) {
    TOutMemo_F* w = open('N');
    QTest::mouseClick(w->btnCancel, Qt::LeftButton);
    const QImage shot = w->grab().toImage();
    const auto fill = [&](QWidget* e) { return QColor(shot.pixel(e->mapTo(w, QPoint(e->width() / 2, e->height() / 2)))); };
    ASSERT_FALSE(w->eOutBase_No->isEnabled());
    for (QLineEdit* e : {w->eLeaguer_Card, w->eInvoice_No}) {
        EXPECT_FALSE(e->isEnabled()) << e->objectName().toStdString();
        EXPECT_EQ(fill(e), fill(w->eOutBase_No)) << e->objectName().toStdString();
        EXPECT_NE(fill(e), fill(w->eOShould_Amt)) << "an open field is drawn white";
    }
    Screenshot(w, "sale_idle");
}
