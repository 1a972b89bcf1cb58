#pragma once
// A shop with two units, a few code rows and goods, logged in as ADMIN on the server
// computer, with the exchange extensions of Firebird.
#include "core/app_setup.h"
#include "core/connection.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "config/exchange_format.h"
#include "config/exchange_writer.h"
#include "tests/support/failure_shots.h"
#include "tests/support/test_database.h"

#include <QCryptographicHash>
#include <QFile>
#include <QWidget>
#include <gtest/gtest.h>

class ExchangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppSetup.ServerName = "127.0.0.1";
        AppSetup.WorkPath = t.home();
        SetExchangeExts();
        SysPara.GoodsTitle = "商品";
        SysPara.SeriesNo = "2";
        DBVarObj->LoadOperator("ADMIN");
        for (const auto& [id, name] : {std::pair{"5", "五号店"}, std::pair{"6", "六号店"}})
            exec("insert into cComUnit(ComUnit_ID,ComUnit_Name,ComUnit_Level) values(?,?,'00')", {id, name});
        DBVarObj->CurComUnitID = "5";
        DBVarObj->CurComUnitName = "五号店";
        exec("insert into cMaterialBigType(MaterialBigType_ID,MaterialBigType_Name) values('XY','西药')");
        exec("insert into cMaterialTinyType(MaterialBigType_ID,MidType_ID,MaterialTinyType_ID,MaterialTinyType_Name) "
             "values('XY','-','01','感冒药')");
        exec("insert into cMaterialTinyType(MaterialBigType_ID,MidType_ID,MaterialTinyType_ID,MaterialTinyType_Name) "
             "values('XY','-','02','止咳药')");
        AddGoods("XY010001", "儿童'感冒; 颗粒", 12.5);
        AddGoods("XY010002", "止咳\"糖浆\"", 8);
    }

    void AddGoods(const QString& id, const QString& name, double price) {
        exec("insert into aMaterial(Material_ID,Material_Name,Material_BigType,Material_TinyType,MidType_ID,Use_Flag,"
             "Retail_Price,Cost_Price) values(?,?,'XY','01','-','Y',?,?)",
             {id, name, price, price / 2});
    }
    void exec(const QString& sql, const QVariantList& values = {}) { ASSERT_TRUE(ExecBound(sql, values)) << sql.toStdString(); }
    QString value(const QString& sql, const QVariantList& values = {}) { return SqlValue(sql, values); }
    QString text(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    void write(const QString& file, const QString& content) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content.toUtf8());
    }
    // An exchange file's text with the end line its writer gives it (as anyone could make it).
    static QString Sealed(QString body, ExchangeKind kind, const QString& from = "5") {
        if (!body.endsWith("\r\n")) body += "\r\n";
        const QByteArray bytes = body.toUtf8();
        const qint64 rows = body.count("insert into", Qt::CaseInsensitive);
        return body + QString::fromUtf8(ExchangeEndLine(
                          {ExchangeKindName(kind), from, rows, QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()}));
    }
    // A written file's text without its end line.
    static QString BodyOf(const QString& text) {
        QString body = text;
        body.chop(2);
        return body.left(body.lastIndexOf('\n') + 1);
    }
    // Unit 5's units and clients exported as a data file, as its export form writes them.
    bool exportBranchClients(const QString& file) {
        ExportRun run;
        run.file = file;
        run.headerUnit = run.currentUnit = "5";
        run.choice.kind = ExchangeKind::Data;
        run.choice.ticked = {"cComUnit", "aClient"};
        return ExportAll(MainDatabase(), run);
    }
    QStringList Messages() const { return t.dialogs.texts(); }
    // A picture of a window for a look by eye.
    static void Screenshot(QWidget* w, const QString& name) { FailureShot(w, QStringLiteral("exchange_") + name); }

    TestDatabase t;
};
