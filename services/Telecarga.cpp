#include "Telecarga.h"

#include "BMainLookups.h"
#include "CDataBase.h"
#include "Dialogs.h"
#include "Globals.h"
#include "MensajeSrv.h"
#include "Registry.h"
#include "Screen.h"
#include "StringTable.h"
#include "TelecargaDb.h"
#include "TelecargaPanel.h"
#include "ZelError.h"
#include "ZelSrv.h"

#include <QDate>
#include <QFile>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QStringTokenizer>

#include <memory>
#include <optional>

namespace Telecarga {

QString gPathTemp;

namespace {

// What one download carries from step to step.
struct Descarga
{
    Panel &panel;
    CDataBase &db;
    // The tables and columns of the replies that were left out, told once at the end.
    QStringList &omisiones;
};

// One column of a reply: its name and, when the local table has it, its type there.
struct Columna
{
    QString nombre;
    int tipo = 0;
    int ancho = 0;      // characters a text column holds; 0 when unsized
    bool local = false; // the local table lacks it (or it came twice): its values are left out
};

// A table of the office signed in: only that office's rows are replaced.
struct TablaAduana
{
    QString tabla;
    QString columna;
};

bool novedadesActivas()
{
    return Registry::RegGetValor(Constantes::gAplicacion, QStringLiteral("Novedades")) == u"ON";
}


void muestraError(const QString &descripcion)
{
    Dialogs::message(StringTable::text(4) + descripcion, QStringLiteral("ERROR"),
                     Dialogs::Icon::Critical);
}

// The version date of the sd_ini reply: eight digits yyyymmdd.
QDate fechaDeVersion(const QString &text)
{
    if (text.size() != 8)
        return QDate();
    for (QChar c : text) {
        if (!c.isDigit())
            return QDate();
    }
    return QDate(text.left(4).toInt(), text.mid(4, 2).toInt(), text.mid(6, 2).toInt());
}

QString textoDeFecha(const Value &value)
{
    return value.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
}

const QList<TablaAduana> &TablasPorAduana()
{
    static const QList<TablaAduana> tablas = {{QStringLiteral("DHA"), QStringLiteral("CDHACODBUR")},
                                              {QStringLiteral("MAG"), QStringLiteral("CMAGCODBUR")},
                                              {QStringLiteral("UDD"), QStringLiteral("CUDDBUR")}};
    return tablas;
}

// The first pair of the list for the table (its name compared exactly), with its office
// column and its position.
bool BuscaTablaAduana(const QString &tabla, const QList<TablaAduana> &lista, QString &columna,
                      qint16 &posicion)
{
    for (qsizetype i = 0; i < lista.size(); ++i) {
        if (lista[i].tabla == tabla) {
            columna = lista[i].columna;
            posicion = qint16(i);
            return true;
        }
    }
    return false;
}

// The fields of a reply row: each one followed by "@"; what follows the last "@" is not one.
// Views into the row: a table brings thousands of rows, and only their texts need a copy.
void CamposDeFila(const QString &fila, QList<QStringView> &campos)
{
    campos.clear();
    for (const QStringView campo : QStringTokenizer(fila, u'@'))
        campos.append(campo);
    campos.removeLast();
}

// The column array of a table from the reply's column row, typed by the local catalogue.
// False when the local table has no column at all (it does not exist).
bool GeneraInsert(Descarga &d, const QString &tabla, const QString &filaColumnas,
                  QList<Columna> &columnas)
{
    const QList<FieldInfo> locales = TelecargaDb::ColumnasLocales(d.db, tabla);
    if (locales.isEmpty())
        return false;
    columnas.clear();
    QSet<QString> vistas;
    QList<QStringView> campos;
    CamposDeFila(filaColumnas, campos);
    for (const QStringView campo : std::as_const(campos)) {
        Columna c;
        c.nombre = campo.trimmed().toString();
        const QString clave = c.nombre.toLower();
        for (const FieldInfo &f : locales) {
            if (f.name.toLower() == clave && CDataBase::isIdentifier(c.nombre)) {
                c.tipo = f.type;
                c.ancho = f.definedSize;
                c.local = true;
                break;
            }
        }
        if (!c.local) {
            d.omisiones.append(QStringLiteral("La columna «%1» de la tabla %2 no existe en la "
                                              "base de datos local: sus valores no se cargaron.")
                                   .arg(c.nombre, tabla));
        } else if (vistas.contains(clave)) {
            c.local = false;
            d.omisiones.append(QStringLiteral("La columna %1 de la tabla %2 llegó repetida: se "
                                              "cargó la primera.")
                                   .arg(c.nombre, tabla));
        }
        vistas.insert(clave);
        columnas.append(c);
    }
    return true;
}

// Characters of a text, a pair of surrogates one.
qsizetype caracteres(QStringView texto)
{
    qsizetype n = texto.size();
    for (qsizetype i = 0; i + 1 < texto.size(); ++i) {
        if (texto[i].isHighSurrogate() && texto[i + 1].isLowSurrogate()) {
            --n;
            ++i;
        }
    }
    return n;
}

// The values of one reply row for the local columns of the array, bound to their types. A
// text wider than its column is refused, as the import refuses it: neither back end holds a
// column to its size, and the programs that read the table rely on it.
void ArmaInsertFila(const QString &tabla, const QList<QStringView> &campos,
                    const QList<Columna> &columnas, QList<Value> &valores)
{
    valores.clear();
    for (qsizetype i = 0; i < columnas.size(); ++i) {
        const Columna &c = columnas[i];
        if (!c.local)
            continue;
        valores.append(TelecargaDb::ValorDeCampo(campos[i], c.tipo, c.nombre));
        if (c.ancho > 0 && campos[i].size() > c.ancho && valores.back().type() == Value::Type::Text) {
            const qsizetype largo = caracteres(campos[i]);
            if (largo > c.ancho)
                throw ZelError(ZelError::DomainNumber,
                               StringTable::text(972) + c.nombre + StringTable::text(979) + tabla +
                                   QStringLiteral(", ") +
                                   StringTable::text(978).chopped(1) +
                                   QStringLiteral(" (%1 caracteres; admite %2).")
                                       .arg(largo)
                                       .arg(c.ancho));
        }
    }
}

// Whether a row may be stored: every row of a table that is not per office; of a per-office
// table, a row whose office field is the signed-in office. That field is stored as it was
// compared: a padded "001 " kept as such would escape the next load's deletion by office.
bool EsFilaDeAduana(const QString &tabla, QList<QStringView> &campos,
                    const QList<Columna> &columnas)
{
    QString columna;
    qint16 posicion = 0;
    if (!BuscaTablaAduana(tabla, TablasPorAduana(), columna, posicion))
        return true;
    for (qsizetype i = 0; i < columnas.size() && i < campos.size(); ++i) {
        if (columnas[i].nombre == columna) {
            if (campos[i].trimmed() != Constantes::gAduana)
                return false;
            campos[i] = Constantes::gAduana;
            return true;
        }
    }
    return false;
}

// Replaces the table's contents (or the office's part) with the reply and records the new
// version, all in one transaction: the first failure rolls everything back and raises.
void GuardaTabla(Descarga &d, const QString &tabla, const QDate &fecha, const MensajeSrv &reply)
{
    QList<Columna> columnas;
    QStringList locales;
    const bool conFilas = reply.Filas() >= 3;
    if (conFilas) {
        if (!GeneraInsert(d, tabla, reply.Celda(1, 0), columnas))
            throw ZelError(
                ZelError::DomainNumber,
                QStringLiteral("La tabla %1 no existe en la base de datos local.").arg(tabla));
        for (const Columna &c : std::as_const(columnas)) {
            if (c.local)
                locales.append(c.nombre);
        }
        if (locales.isEmpty())
            throw ZelError(ZelError::DomainNumber,
                           QStringLiteral("Ninguna columna de la tabla %1 existe en la base de "
                                          "datos local.")
                               .arg(tabla));
    }

    QString columnaAduana;
    qint16 posicion = 0;
    BuscaTablaAduana(tabla, TablasPorAduana(), columnaAduana, posicion);

    std::optional<TelecargaDb::Insercion> insercion;
    if (conFilas)
        insercion.emplace(d.db, tabla, locales);
    Transaction transaction(d.db);
    TelecargaDb::VaciaTabla(d.db, tabla, columnaAduana, Constantes::gAduana);
    QList<QStringView> campos;
    QList<Value> valores;
    for (int r = 2; conFilas && r < reply.Filas(); ++r) {
        const QString texto = reply.Celda(r, 0);
        CamposDeFila(texto, campos);
        auto fila = [&] { return QStringLiteral("Tabla %1, fila %2: ").arg(tabla).arg(r - 1); };
        if (campos.size() != columnas.size())
            throw ZelError(ZelError::DomainNumber,
                           fila() + QStringLiteral("trae %1 valores para %2 columnas.")
                                        .arg(campos.size())
                                        .arg(columnas.size()));
        if (!EsFilaDeAduana(tabla, campos, columnas))
            continue;
        try {
            ArmaInsertFila(tabla, campos, columnas, valores);
            insercion->inserta(valores);
        } catch (const ZelError &e) {
            throw ZelError(e.number(), fila() + e.description(), e.source());
        }
    }
    if (insercion)
        insercion->termina();
    TelecargaDb::GrabaVersion(d.db, tabla, fecha, Constantes::gAduana);
    transaction.commit();
}

// Loads one table: False when the request failed or the table could not be stored; it then
// keeps its previous contents and version, and its entry the state it had reached
// ("Telecargando" or "Actualizando").
bool TelecargaTabla(Descarga &d, const QString &tabla, int entrada)
{
    Screen::setMousePointer(Screen::MousePointer::Busy);
    auto msg = std::make_unique<MensajeSrv>();
    msg->Limpia();
    msg->PoneCelda(0, 0, tabla);
    QString err;
    if (!ZelSrv::EjecutaServicio(QStringLiteral("sg_tele2"), msg, 2100, 5, err)) {
        Screen::setMousePointer(Screen::MousePointer::Default);
        return false;
    }
    marca(d.panel, entrada, QString::fromUtf16(EstadoActualizando));
    try {
        QString fechaTexto = d.panel.subItem(entrada, Panel::Fecha);
        const QDate fecha = QDate::fromString(fechaTexto, QStringLiteral("dd/MM/yyyy"));
        GuardaTabla(d, tabla, fecha, *msg);
    } catch (const std::exception &failure) {
        Screen::setMousePointer(Screen::MousePointer::Default);
        muestraError(descripcionDe(failure));
        return false;
    }
    Screen::setMousePointer(Screen::MousePointer::Default);
    return true;
}

// Decides from INI which tables of the reply to list, and shows the panel.
void CargaListaTablas(Descarga &d, const MensajeSrv &reply)
{
    Panel &panel = d.panel;
    panel.limpia();
    QHash<QString, TelecargaDb::FilaIni> ini = TelecargaDb::LeeIni(d.db);
    // Where a listed table goes: set by the rows that decide it, kept by the others.
    bool alPrincipio = true;
    for (int r = 1; r < reply.Filas(); ++r) {
        const QString codigo = reply.Celda(r, 0);
        const QString tipo = reply.Celda(r, 2);
        const QString descripcion = reply.Celda(r, 3);

        switch (TelecargaDb::DestinoDeTabla(d.db, codigo)) {
        case TelecargaDb::Destino::Referencia:
            break;
        case TelecargaDb::Destino::NoExiste:
            d.omisiones.append(QStringLiteral("La tabla «%1» no existe en la base de datos "
                                              "local: no se cargó.")
                                   .arg(codigo));
            continue;
        case TelecargaDb::Destino::DelPrograma:
            d.omisiones.append(QStringLiteral("La tabla %1 guarda datos propios de esta "
                                              "estación y no se reemplaza con la telecarga.")
                                   .arg(codigo));
            continue;
        }
        const QDate fecha = fechaDeVersion(reply.Celda(r, 1));
        if (!fecha.isValid()) {
            d.omisiones.append(QStringLiteral("La tabla %1 llegó con una fecha de versión no "
                                              "válida («%2»): no se cargó.")
                                   .arg(codigo, reply.Celda(r, 1)));
            continue;
        }
        const QString fechaTexto = fecha.toString(QStringLiteral("dd/MM/yyyy"));

        bool listar = false;
        const auto it = ini.constFind(codigo.toUpper());
        if (it == ini.constEnd()) {
            listar = true;
            TelecargaDb::AgregaIni(d.db, codigo, Constantes::gAduana);
            ini.insert(codigo.toUpper(), {codigo, Value::null(), Value(Constantes::gAduana)});
        } else if (tipo == u"P") {
            listar = true;
            alPrincipio = false;
        } else if (tipo == u"S") {
            const Value &aduini = it->aduini;
            if (!aduini.isNull() && aduini.toText() != Constantes::gAduana) {
                listar = true;
                alPrincipio = false;
            } else if (it->fecini.isNull()) {
                listar = true;
            } else if (fechaTexto != textoDeFecha(it->fecini)) {
                listar = true;
                alPrincipio = true;
            }
        } else if (it->fecini.isNull() || fechaTexto != textoDeFecha(it->fecini)) {
            listar = true;
            alPrincipio = true;
        }
        if (!listar)
            continue;
        panel.agrega(descripcion, alPrincipio);
        const int entrada = alPrincipio ? 0 : panel.cantidad() - 1;
        panel.poneSubItem(entrada, Panel::Estado, QString());
        panel.poneSubItem(entrada, Panel::Codigo, codigo);
        panel.poneSubItem(entrada, Panel::Fecha, fechaTexto);
    }

    const int entradas = panel.cantidad();
    if (novedadesActivas()) {
        for (const char *tabla : {"SECPOS", "NOVPOS", "SECSUF", "NOVSUF"}) {
            const QString codigo = QString::fromLatin1(tabla);
            panel.agrega(QStringLiteral("Tabla ") + codigo, false);
            const int entrada = panel.cantidad() - 1;
            panel.poneSubItem(entrada, Panel::Estado, QString());
            panel.poneSubItem(entrada, Panel::Codigo, codigo);
        }
    }
    panel.muestra(MuestraPanel(entradas, panel.pantalla()));
}

// Asks the central system for its tables and lists those to load.
bool ObtieneListaTablas(Descarga &d)
{
    auto msg = std::make_unique<MensajeSrv>();
    msg->Limpia();
    msg->PoneCelda(0, 0, QStringLiteral("Inicializacion"));
    QString err;
    if (!ZelSrv::EjecutaServicio(QStringLiteral("sd_ini"), msg, 2100, 5, err))
        return false;
    if (msg->Filas() < 1 || msg->Celda(0, 0) != u"OK")
        return false;
    CargaListaTablas(d, *msg);
    return true;
}

bool TelecargaLista(Descarga &d)
{
    const bool novedades = novedadesActivas();
    if (!ObtieneListaTablas(d))
        return false;
    // The news have the last four entries.
    const int tablas = d.panel.cantidad() - (novedades ? 4 : 0);
    for (int i = 0; i < tablas; ++i) {
        d.panel.selecciona(i);
        marca(d.panel, i, QString::fromUtf16(EstadoTelecargando));
        if (!TelecargaTabla(d, d.panel.subItem(i, Panel::Codigo), i))
            return false;
        marca(d.panel, i, QString::fromUtf16(EstadoOk));
    }
    return true;
}

} // namespace

QString descripcionDe(const std::exception &failure)
{
    if (const auto *e = dynamic_cast<const ZelError *>(&failure))
        return e->description();
    return QString::fromLocal8Bit(failure.what());
}

void marca(Panel &panel, int entrada, const QString &estado)
{
    panel.poneSubItem(entrada, Panel::Estado, estado);
    panel.refresca();
}

bool DescargaTablas(Panel &panel)
{
    Screen::setMousePointer(Screen::MousePointer::Busy);
    // The work folder, with the same fallback as every other work file.
    gPathTemp = Paths::workFolder();
    bool resultado = false;
    QStringList omisiones;
    try {
        Descarga d{panel, Inicio::baseDeDatos(QStringLiteral("Telecarga")), omisiones};
        resultado = TelecargaLista(d);
        if (resultado && novedadesActivas())
            resultado = DescargaNovedades(panel);
        // The yes/no and valid/invalid codes follow the PTR just downloaded.
        if (resultado)
            BMain::CargaCodigosTabon();
    } catch (const std::exception &failure) {
        // A failure outside a table's load (the list, table INI): nothing was half stored.
        resultado = false;
        muestraError(descripcionDe(failure));
    }
    panel.oculta();
    Screen::setMousePointer(Screen::MousePointer::Default);
    if (!omisiones.isEmpty())
        Dialogs::message(omisiones.join(u'\n'),
                         StringTable::text(100) + QStringLiteral(" - Advertencia"),
                         Dialogs::Icon::Exclamation);
    return resultado;
}

Panel::Geometria MuestraPanel(int entradas, const QSize &pantalla)
{
    Panel::Geometria g;
    g.listHeight = qMax(1500 + 200 * entradas, 2500);
    g.panelHeight = g.listHeight + 450;
    g.panelTop = (pantalla.height() - g.panelHeight) / 2 - 500;
    g.listTop = 200;
    g.listLeft = 200;
    g.panelWidth = 4450;
    g.panelLeft = (pantalla.width() - 4450) / 2;
    g.listWidth = 4000;
    g.anchoTabla = 2700;
    g.anchoEstado = 1300;
    return g;
}

void BorraTemporal(const QString &nombre)
{
    QString carpeta = gPathTemp;
    carpeta.replace(u'\\', u'/');
    if (!carpeta.isEmpty() && !carpeta.endsWith(u'/'))
        carpeta += u'/';
    const QString path = carpeta + nombre + QStringLiteral(".TMP");
    if (QFile::exists(path))
        QFile::remove(path);
}

} // namespace Telecarga
