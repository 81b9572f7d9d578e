#pragma once

#include "Cp1252.h"
#include "LeeArchivo.h"
#include "Recordset.h"
#include "TestEnvironment.h"

#include <QStringList>

// A fresh import state for each test, and the error file's lines as the import would write
// them.
class ImportTest : public ZelTest
{
protected:
    void SetUp() override
    {
        ZelTest::SetUp();
        LeeArchivo::gCancelar = false;
        LeeArchivo::gHayAvisos = false;
        LeeArchivo::gRsErrores.reset();
    }
    void TearDown() override
    {
        LeeArchivo::gRsErrores.reset();
        LeeArchivo::gCancelar = false;
        ZelTest::TearDown();
    }

    static QString dato(const char *nombre)
    {
        return QStringLiteral(IMPORT_TEST_DATA "/") + QString::fromLatin1(nombre);
    }

    // The lines the error file would hold now, without their CR LF.
    static QStringList lineasErr()
    {
        if (!LeeArchivo::gRsErrores)
            return {};
        return decodifica(LeeArchivo::TextoArchivoErrores(*LeeArchivo::gRsErrores));
    }

    static QStringList decodifica(const QByteArray &bytes)
    {
        QString texto = QString::fromStdU16String(
            Cp1252::toUtf16(std::string_view(bytes.constData(), std::size_t(bytes.size()))));
        EXPECT_TRUE(texto.isEmpty() || texto.endsWith(QStringLiteral("\r\n")));
        texto.chop(2);
        return texto.isEmpty() ? QStringList() : texto.split(QStringLiteral("\r\n"));
    }

    // The work record set's rows as "TABLA|CAMPO|VALOR|LINEA|BLOQUE|ITEM".
    static QStringList filas(Recordset &rs)
    {
        QStringList out;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out.append(QStringList{rs.value(0).toText(), rs.value(1).toText(), rs.value(2).toText(),
                                   rs.value(3).toText(), QString::number(rs.value(4).toInt()),
                                   QString::number(rs.value(5).toInt())}
                           .join(u'|'));
        return out;
    }
};
