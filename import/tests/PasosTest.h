#pragma once

#include "CDataBase.h"
#include "DbTest.h"
#include "Globals.h"
#include "ImportTest.h"
#include "LeeArchivoPasos.h"
#include "UtilFnc.h"

#include <gtest/gtest.h>

// The passes that read the database, on a fresh database of each back end, with the import's
// state reset and the codes the passes compare with.
class PasosTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        LeeArchivo::gCancelar = false;
        LeeArchivo::gHayAvisos = false;
        LeeArchivo::gRsErrores.reset();
        Constantes::gAduana = QStringLiteral("001");
        Constantes::gIstaActual.clear();
        Constantes::gImpExp = QStringLiteral("I");
        Constantes::gNo = QStringLiteral("N");
        Constantes::gInvalido = QStringLiteral("INV");
    }
    void TearDown() override
    {
        LeeArchivo::gRsErrores.reset();
        LeeArchivo::gCancelar = false;
        LeeArchivo::gHayAvisos = false;
        DbTest::TearDown();
    }

    // The file through the syntax and table passes, which must accept it.
    static Recordset lee(const QByteArray &bytes)
    {
        Recordset rs;
        EXPECT_TRUE(LeeArchivo::VerificaSintaxisBytes(bytes, rs));
        EXPECT_TRUE(LeeArchivo::VerificaTablas(rs));
        return rs;
    }

    // The work lines as "TABLA|CAMPO|VALOR|TIPO".
    static QStringList lineas(Recordset &rs)
    {
        rs.setFilter(QString());
        QStringList out;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out.append(QStringList{rs.value(0).toText(), rs.value(1).toText(), rs.value(2).toText(),
                                   QString::number(rs.value(6).toInt())}
                           .join(u'|'));
        return out;
    }

    static QStringList errores()
    {
        if (!LeeArchivo::gRsErrores)
            return {};
        QStringList out;
        Recordset &rs = *LeeArchivo::gRsErrores;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out.append(rs.value(QStringLiteral("SOURCE")).toText() + u'|' +
                       rs.value(QStringLiteral("DESC")).toText());
        return out;
    }

    // An error as the list keeps it ("source|text"), its text cut to the list's width.
    static QString enLista(const QString &fuente, const QString &texto)
    {
        Recordset rs;
        UtilFnc::CreaRsErrores(rs);
        const int ancho = rs.fieldInfo(rs.fieldIndex(QStringLiteral("DESC"))).definedSize;
        return fuente + u'|' + LeeArchivo::Recorta(texto, ancho);
    }

    // The rows of a query, cells joined by "|"; a null is "NULL".
    QStringList filas(const QString &sql, const QList<Value> &params = {})
    {
        Recordset rs;
        QStringList out;
        db().GetRs(sql, params, rs);
        for (; !rs.eof(); rs.moveNext()) {
            QStringList celdas;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                const Value v = rs.value(i);
                celdas << (v.isNull() ? QStringLiteral("NULL") : v.toText());
            }
            out << celdas.join(u'|');
        }
        return out;
    }
};
