// The print run: sending the staged sheets to a printer or to registered print files.
#include "CImpresion.h"

#include "ArchivoAcotado.h"
#include "ArchivoDurable.h"
#include "CDataBase.h"
#include "Dialogs.h"
#include "Globals.h"
#include "ImpDb.h"
#include "ImpFileDb.h"
#include "Impresoras.h"
#include "InformeImp.h"
#include "KillPoint.h"
#include "MotorInforme.h"
#include "Registry.h"
#include "StringTable.h"
#include "UtilFncText.h"
#include "ZelError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString ModuloSalida = QStringLiteral("CImpresion.");
const QString TituloAplicacion = QString::fromUtf16(ApplicationTitle);

int dibujaInforme(const QString &diseno, const RangoImpresion &rango, MotorInforme::Salida &salida)
{
    const std::unique_ptr<InformeImp> informe = CreaInforme(diseno, rango);
    return MotorInforme::Imprime(*informe, salida);
}

} // namespace

QString CImpresion::CarpetaArchivos()
{
    QString carpeta = Registry::RegGetZelOut(Constantes::gAplicacion);
    if (carpeta.isEmpty())
        return carpeta;
    carpeta.replace(u'\\', u'/');
    if (QDir::isRelativePath(carpeta))
        throw ZelError(ZelError::DomainNumber,
                       QStringLiteral("La carpeta de salida \"%1\" (configuración \"ZelOut\") no "
                                      "es una ruta completa.")
                           .arg(carpeta),
                       ModuloSalida + QStringLiteral("CarpetaArchivos"));
    if (!carpeta.endsWith(u'/'))
        carpeta += u'/';
    return carpeta;
}

QString CImpresion::RegistrarArchivoImpresion(const QString &tipo)
{
    const QString carpeta = CarpetaArchivos();
    if (carpeta.isEmpty()) {
        Dialogs::message(StringTable::text(826), TituloAplicacion, Dialogs::Icon::Critical);
        return QString();
    }
    // The number becomes part of a file name: it may not lead out of the folder.
    if (gIddtext_Int.trimmed().isEmpty() || gIddtext_Int.contains(u'/') ||
        gIddtext_Int.contains(u'\\') || gIddtext_Int.contains(QChar(0)))
        throw ZelError(ZelError::DomainNumber,
                       QStringLiteral("El número de declaración \"%1\" no sirve como nombre de "
                                      "archivo.")
                           .arg(gIddtext_Int),
                       ModuloSalida + QStringLiteral("RegistrarArchivoImpresion"));
    if (!QFileInfo(carpeta).isDir() && !QDir().mkdir(carpeta))
        throw ZelError(ZelError::DomainNumber,
                       QStringLiteral("No se pudo crear la carpeta de salida \"%1\".").arg(carpeta),
                       ModuloSalida + QStringLiteral("RegistrarArchivoImpresion"));

    CDataBase &base = db();
    const QString anterior = gNom_Archivo;
    const QString nombre = tipo + gIddtext_Int + QStringLiteral(".imp");
    const auto noRegistrado = [&](const ZelError &e) {
        Dialogs::message(QStringLiteral("No se pudo registrar el archivo de impresión %1%2.\r\n"
                                        "Error: %3 (%4)")
                             .arg(carpeta, nombre)
                             .arg(e.number())
                             .arg(e.description()),
                         TituloAplicacion, Dialogs::Icon::Critical);
        return QString();
    };

    // The broker answers before the transaction opens: on a shared database the rows it
    // deletes would otherwise stay locked for every workstation while a box waits.
    bool reemplaza = false;
    QString descripcion;
    try {
        if (anterior.isEmpty() && !ImpFileDb::Archivos(base, gIddtext_Int, carpeta).isEmpty()) {
            const QString pregunta =
                StringTable::text(827) + QStringLiteral("\r\n") + StringTable::text(828);
            if (Dialogs::message(pregunta, TituloAplicacion, Dialogs::Icon::None,
                                 Dialogs::Buttons::YesNo) != Dialogs::Answer::Yes)
                return QStringLiteral("NO");
            reemplaza = true;
        }
    } catch (const ZelError &e) {
        return noRegistrado(e);
    }
    if (tipo == u"SL" || tipo == u"SP") {
        descripcion = QStringLiteral("Subitems, Terceros, Cancelaciones");
    } else {
        Dialogs::InputBox box;
        box.prompt =
            QStringLiteral("Ingrese una Descripción para este archivo, menor a 50 caracteres.");
        box.title = QStringLiteral("Impresión de ") + gIddtext_Int;
        box.upperCase = false;
        descripcion = Dialogs::input(box).value_or(QString());
        descripcion = UtilFnc::LimpiaTexto(descripcion).trimmed().left(50);
    }

    base.BeginTrans();
    m_registroAbierto = true;
    m_archivosReemplazados.clear();
    try {
        gNom_Archivo = nombre;
        if (reemplaza) {
            // The rows as they stand now, not as they stood when the question was asked.
            const QList<ImpFileDb::Archivo> previos =
                ImpFileDb::Archivos(base, gIddtext_Int, carpeta);
            if (!previos.isEmpty()) {
                ImpFileDb::Borra(base, previos.first().iddt, carpeta);
                // Their files go only once the new one is registered and written.
                for (const ImpFileDb::Archivo &a : previos)
                    m_archivosReemplazados << carpeta + a.nombre;
            }
        }
        ImpFileDb::Registra(base, gIddtext_Int, tipo, gNom_Archivo, carpeta, descripcion);
        return carpeta + gNom_Archivo;
    } catch (const ZelError &e) {
        // Nothing of the earlier print files is lost when the new one cannot be registered.
        AbandonaArchivo();
        gNom_Archivo = anterior;
        return noRegistrado(e);
    } catch (...) {
        AbandonaArchivo();
        gNom_Archivo = anterior;
        throw;
    }
}

void CImpresion::AbandonaArchivo()
{
    if (!m_registroAbierto)
        return;
    m_registroAbierto = false;
    m_archivosReemplazados.clear();
    try {
        db().RollBackTrans();
    } catch (...) {
        // Called from the destructor and from error paths: the rollback's own failure must
        // not hide the error being handled.
    }
}

void CImpresion::GuardaArchivo(const QString &diseno, qint16 pDde, qint16 pHta,
                               const QString &path)
{
    // The file is complete and on the disk under its name before its row is committed, and the
    // files it replaces go only after: a crash leaves no row without its file, nor loses the
    // earlier print.
    const QString nuevo = ArchivoDurable::Provisorio(path);
    QFile::remove(nuevo);
    int paginas = 0;
    try {
        MotorInforme::Salida salida(MotorInforme::Pdf(nuevo));
        paginas = dibujaInforme(diseno, Rango(pDde, pHta), salida);
        salida.Termina();
        // A file that the stored-prints list could not print again is not kept.
        ArchivoAcotado::VerificaEscritura(path, QFileInfo(nuevo).size(),
                                          ArchivoAcotado::MaxImpresion,
                                          ModuloSalida + QStringLiteral("GuardaArchivo"));
        KillPoint::reached("print.before-rename");
        if (paginas > 0 || !m_registroAbierto)
            ArchivoDurable::Instala(nuevo, path);
    } catch (...) {
        AbandonaArchivo();
        QFile::remove(nuevo);
        throw;
    }
    if (!m_registroAbierto)
        return;
    if (paginas == 0) {
        // No sheet of the layout lies in the range: a registered file would name nothing.
        AbandonaArchivo();
        QFile::remove(nuevo);
        return;
    }
    KillPoint::reached("print.after-rename");
    QStringList reemplazados;
    for (const QString &viejo : std::as_const(m_archivosReemplazados))
        if (viejo != path)
            reemplazados << viejo;
    m_registroAbierto = false;
    m_archivosReemplazados.clear();
    // Each replaced file as its folder and name, the way its row named it.
    const auto carpetaDe = [](const QString &ruta) { return ruta.left(ruta.lastIndexOf(u'/') + 1); };
    const auto nombreDe = [](const QString &ruta) { return ruta.mid(ruta.lastIndexOf(u'/') + 1); };
    try {
        // Noted with the row: what a crash keeps from going is removed when the list opens.
        for (const QString &viejo : std::as_const(reemplazados))
            ImpFileDb::AnotaBaja(db(), carpetaDe(viejo), nombreDe(viejo));
        db().CommitTrans();
    } catch (...) {
        m_registroAbierto = true;
        AbandonaArchivo();
        throw;
    }
    KillPoint::reached("print.after-commit");
    for (const QString &viejo : std::as_const(reemplazados)) {
        if (!QFile::remove(viejo) && QFileInfo::exists(viejo))
            continue;
        try {
            ImpFileDb::Baja(db(), carpetaDe(viejo), nombreDe(viejo));
        } catch (const ZelError &) {
            // The note stays; the list finishes it when it opens.
        }
    }
}

bool CImpresion::ImprimeEnImpresora(const QString &diseno, qint16 pDde, qint16 pHta,
                                    int copias, bool numeradas)
{
    // The job and the PDF offered for it go by the number the broker sees, the official one
    // once there is one; the stored print files keep the internal number.
    const std::unique_ptr<MotorInforme::Salida> salida =
        Impresoras::AbreTrabajo(gImpresora, diseno + gIddtext_Imp);
    if (!salida)
        return false;
    for (int k = 1; k <= copias; ++k) {
        if (numeradas)
            Copias_Nro = qint16(k);
        dibujaInforme(diseno, Rango(pDde, pHta), *salida);
    }
    salida->Termina();
    return true;
}

bool CImpresion::PrintCaratulaLaser(qint16 pDde, qint16 pHta)
{
    return trapped(ModuloSalida + QStringLiteral("PrintCaratulaLaser"), [&] {
        if (pDde > gCaratula_Hasta)
            return true;
        const QString diseno = QStringLiteral("CaratulaLaser");
        if (gTipo_Impresion != 0)
            return ImprimeEnImpresora(diseno, pDde, pHta, Copias, true);
        const QString path = RegistrarArchivoImpresion(QStringLiteral("CL"));
        Copias_Nro = 1;
        if (path.isEmpty() || path == u"NO")
            return false;
        GuardaArchivo(diseno, pDde, pHta, path);
        for (int k = 2; k <= Copias; ++k) {
            Copias_Nro = qint16(k);
            GuardaArchivo(diseno, pDde, pHta, path + QString::number(k));
        }
        return true;
    });
}

void CImpresion::PrintSubItemLaser(qint16 pDde, qint16 pHta)
{
    trapped(ModuloSalida + QStringLiteral("PrintSubItemLaser"), [&] {
        if (pHta <= gCaratula_Hasta)
            return;
        const QString diseno = QStringLiteral("SubItemLaser");
        if (gTipo_Impresion != 0) {
            ImprimeEnImpresora(diseno, pDde, pHta, Copias, true);
            return;
        }
        const QString path = RegistrarArchivoImpresion(QStringLiteral("SL"));
        Copias_Nro = 1;
        // A refused replacement ("NO") only comes from the first file of a print.
        if (path.isEmpty() || path == u"NO")
            return;
        GuardaArchivo(diseno, pDde, pHta, path);
        for (int k = 2; k <= Copias; ++k) {
            Copias_Nro = qint16(k);
            GuardaArchivo(diseno, pDde, pHta, path + QString::number(k));
        }
    });
}

bool CImpresion::PrintCaratulaPunto(qint16 pDde, qint16 pHta)
{
    return trapped(ModuloSalida + QStringLiteral("PrintCaratulaPunto"), [&] {
        if (pDde > gCaratula_Hasta)
            return true;
        const QString diseno = QStringLiteral("CaratulaPunto");
        if (gTipo_Impresion == 2) {
            const QString path = RegistrarArchivoImpresion(QStringLiteral("CP"));
            if (path.isEmpty() || path == u"NO")
                return false;
            GuardaArchivo(diseno, pDde, pHta, path);
            return true;
        }
        Dialogs::message(StringTable::text(829), TituloAplicacion, Dialogs::Icon::Exclamation);
        return ImprimeEnImpresora(diseno, pDde, pHta, 1, false);
    });
}

void CImpresion::PrintSubItemPunto(qint16 pDde, qint16 pHta)
{
    trapped(ModuloSalida + QStringLiteral("PrintSubItemPunto"), [&] {
        if (pHta <= gCaratula_Hasta)
            return;
        if (ImpDb::ContarFilas(db(), Corrida(), 1, pDde, pHta) <= 4)
            return;
        const QString diseno = QStringLiteral("SubItemPunto");
        if (gTipo_Impresion == 2) {
            const QString path = RegistrarArchivoImpresion(QStringLiteral("SP"));
            if (!path.isEmpty() && path != u"NO")
                GuardaArchivo(diseno, pDde, pHta, path);
            return;
        }
        Dialogs::message(StringTable::text(830), TituloAplicacion, Dialogs::Icon::Exclamation);
        ImprimeEnImpresora(diseno, pDde, pHta, 1, false);
    });
}
