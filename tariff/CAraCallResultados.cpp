// The calculation object's results stored in and loaded from the item's local tables.
#include "CAraCall.h"

#include "AraCallFnc.h"
#include "AraCallResultadosDb.h"
#include "CMarcarDesp.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "ZelError.h"

#include <QSet>

using namespace AraCallResultadosDb;

namespace {

// Reads the named column from the row the recordset stands on; moveNext in the loops below changes
// what the next call returns.
Decimal decimalDe(const Recordset &rs, const char *column)
{
    return UtilFnc::LeeCampoDecimal(rs.value(QString::fromLatin1(column)));
}

QString textoDe(const Recordset &rs, const char *column)
{
    return UtilFnc::LeeCampoTexto(rs.value(QString::fromLatin1(column)));
}

} // namespace

// The marks object is created at the first call and kept in the member, so later calls work on the
// same object and on the lists it has gathered.
CMarcarDesp &CAraCall::MarcaDesp()
{
    if (!m_marcaDesp)
        m_marcaDesp = std::make_shared<CMarcarDesp>();
    return *m_marcaDesp;
}

// Rebuilds the concept list from the LQA rows of the item, one object per row in the order the
// recordset gives them.
bool CAraCall::CargaConceptos()
{
    return trapped(QStringLiteral("CAraCall.CargaConceptos"), [&] {
        const QuelobConceptosRef &lista = Conceptos();
        // The list is emptied before the read, so an item without LQA rows ends with an empty list
        // rather than with the concepts of an earlier load.
        lista->Limpia();
        Recordset rs;
        // A false from LeeLQA counts as nothing stored, not as a failure, so the load still
        // returns true.
        if (!LeeLQA(Iddt, Nart, rs))
            return true;
        for (; !rs.eof(); rs.moveNext()) {
            // A new object for each row: the list holds shared references, and one object reused
            // across rows would leave every entry showing the last row.
            auto c = std::make_shared<QuelobConcepto>();
            c->setBase(decimalDe(rs, "MLQABAS"));
            c->setMontoBoc(decimalDe(rs, "MLQABOC"));
            const QString motivo = textoDe(rs, "CLQAMOTGAR");
            // The stored text NULO stands for no guarantee reason and becomes a null string; other
            // texts pass through unchanged.
            c->setMotivoGarantia(motivo == u"NULO" ? QString() : motivo);
            c->setCodigo(textoDe(rs, "CLQATAX"));
            c->setCoeficiente(decimalDe(rs, "QLQACOEFIC"));
            c->setMonto(decimalDe(rs, "MLQA"));
            c->setTipo(textoDe(rs, "CLQATYP"));
            lista->AgregaItem(c);
        }
        return true;
    });
}

// Works as CargaConceptos does, but from the BNF rows, which give four fields; the type, guarantee
// reason and MontoBoc of these objects keep their initial state.
bool CAraCall::CargaBeneficios()
{
    return trapped(QStringLiteral("CAraCall.CargaBeneficios"), [&] {
        const QuelobConceptosRef &lista = Beneficios();
        lista->Limpia();
        Recordset rs;
        if (!LeeBNF(Iddt, Nart, rs))
            return true;
        for (; !rs.eof(); rs.moveNext()) {
            auto c = std::make_shared<QuelobConcepto>();
            c->setBase(decimalDe(rs, "MBNFBAS"));
            c->setCodigo(textoDe(rs, "CBNFTAX"));
            c->setCoeficiente(decimalDe(rs, "MBNFCOEFIC"));
            c->setMonto(decimalDe(rs, "MBNF"));
            lista->AgregaItem(c);
        }
        return true;
    });
}

// The document code becomes the key and the reference the text of each entry, the same places from
// which ActualizaDVD writes them.
bool CAraCall::CargaDocumentos()
{
    return trapped(QStringLiteral("CAraCall.CargaDocumentos"), [&] {
        Recordset rs;
        if (!LeeDVD(Iddt, Nart, rs))
            return true;
        for (; !rs.eof(); rs.moveNext())
            Documentos()->Agrega(textoDe(rs, "CDVDDOC"), QString(), textoDe(rs, "LDVDREFDOC"));
        return true;
    });
}

// Writes one LQA row per concept. The braces fill the row by position, so their order must follow
// the fields AgregaLQA expects.
bool CAraCall::ActualizaLQA()
{
    return trapped(QStringLiteral("CAraCall.ActualizaLQA"), [&] {
        // All rows go through one EnUnaTransaccion call, so the concepts of an item are stored as
        // one unit.
        EnUnaTransaccion([&] {
            for (const QuelobConceptoRef &c : *Conceptos())
                AgregaLQA(Iddt, Nart,
                          {c->Codigo(), c->Tipo(), c->MotivoGarantia(), c->Monto(), c->MontoBoc(),
                           c->Base(), c->Coeficiente()});
        });
        return true;
    });
}

// Stores the four fields that CargaBeneficios reads back: code, amount, base and coefficient.
bool CAraCall::ActualizaBNF()
{
    return trapped(QStringLiteral("CAraCall.ActualizaBNF"), [&] {
        EnUnaTransaccion([&] {
            for (const QuelobConceptoRef &c : *Beneficios())
                AgregaBNF(Iddt, Nart, {c->Codigo(), c->Monto(), c->Base(), c->Coeficiente()});
        });
        return true;
    });
}

// Each key is cut to its first 16 characters, so a key of 20 loses its last 4. The final argument
// is derived from the text: gNo when it is empty, gSi otherwise.
bool CAraCall::ActualizaDVD()
{
    return trapped(QStringLiteral("CAraCall.ActualizaDVD"), [&] {
        EnUnaTransaccion([&] {
            for (const QuelobItemRef &d : *Documentos())
                AgregaDVD(Iddt, Nart, d->Clave().left(16), d->Texto(),
                          d->Texto().isEmpty() ? Constantes::gNo : Constantes::gSi);
        });
        return true;
    });
}

// Writes two lists, the complementary data and the suffixes, each entry as key and value.
bool CAraCall::ActualizaInfCpl()
{
    return trapped(QStringLiteral("CAraCall.ActualizaInfCpl"), [&] {
        // Both loops share one transaction so that the data and the suffixes of an item are stored
        // together.
        EnUnaTransaccion([&] {
            for (const QuelobItemRef &d : *InfoCpl())
                GrabaCplDato(Iddt, Nart, d->Clave(), d->Valor());
            for (const QuelobItemRef &s : *SufAra())
                GrabaCplSufijo(Iddt, Nart, s->Clave(), s->Valor());
        });
        return true;
    });
}

bool CAraCall::ActualizarModelos()
{
    return trapped(QStringLiteral("CAraCall.ActualizarModelos"), [&] {
        // A model run may return a model again; the walk applies each number once, taking the
        // first entry of that number in list order, and so the item keeps that one.
        EnUnaTransaccion([&] {
            QSet<qint16> guardados;
            for (const QuelobItemRef &m : *Modelos()) {
                // Repetition is judged on the converted number, not on the key text, so two
                // different keys that give the same number count as one model.
                const qint16 numero = AraCallFnc::NumeroModelo(m->Clave());
                if (!guardados.contains(numero)) {
                    guardados.insert(numero);
                    AgregaMAPL(Iddt, Nart, numero, m->Valor());
                }
            }
        });
        return true;
    });
}
