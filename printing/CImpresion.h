#pragma once

#include "ImpCorrida.h"
#include "RangoImpresion.h"

#include <QObject>
#include <QString>
#include <QStringList>

class CDataBase;
class Recordset;

// One print run of one declaration. The print dialog creates it, sets its public variables,
// gives it the caption through DefineRotulo and stages every sheet of the declaration in the
// print image (table IMP, the rows of this run only) with CargarCampos; it then prints from
// the image as often as the user asks, through the four Print operations, without staging
// again.
//
// Print files. A layout run sent to files is saved as "<kind><internal number>.imp" (kinds
// "CL", "SL", "CP", "SP") in the folder of the setting "ZelOut" (CarpetaArchivos); copy k >= 2
// of a laser print goes to the same path followed by the digits of k and is not registered.
// The ".imp" file is a PDF document of the layout's pages, as the renderer draws them for a
// printer: it is printed again by sending it to a printer that takes PDF (CUPS) or by copying
// it (the "PDF" printer). Each registered file has one row of IMP_FILE: iddt (the internal
// number), tipo (the kind), nombre (the name without folder), path (CarpetaArchivos as it was
// when the file was written) and descri.
class CImpresion : public QObject
{
    Q_OBJECT

public:
    // `instalacion`: whose print image the run writes; empty: this installation
    // (ZelInfo::GetZelId, read when the run first touches the image).
    explicit CImpresion(const QString &instalacion = QString(), QObject *parent = nullptr);
    ~CImpresion() override;

    // What the next print does: 0 laser to print files, 1 laser to the printer, 2 dot matrix
    // to print files, 3 dot matrix to the printer.
    qint16 gTipo_Impresion = 0;
    // The last sheet printed with the declaration-sheet layouts (TIPO 0).
    qint16 gCaratula_Hasta = 0;
    // Copies of the next print, and the copy being printed.
    qint16 Copias = 1;
    qint16 Copias_Nro = 0;
    // Why the declaration is printed: 0 provisional, 1 officialized, 4 reprint, 5 post-shipment.
    qint16 gTipoOperacion = 0;
    QString gCanal;
    QString gRamo;
    QString gMorado;
    // The number shown to the user, and the internal number that names the print files.
    QString gIddtext_Imp;
    QString gIddtext_Int;
    QString gOfic;
    QString gRotulo;
    QString gIddt;
    bool gPres_General = false;
    QString gCddtImpExp;
    QString gIdal;
    QString gAduana_Registro;
    QString gDestinacion;
    bool gExisten_Cancelaciones = false;
    // First and last sheet of each complementary section; 0 and 0 when it is empty.
    qint16 gCancelaciones_Desde = 0;
    qint16 gCancelaciones_Hasta = 0;
    qint16 gSubitems_Desde = 0;
    qint16 gSubitems_Hasta = 0;
    qint16 gTerceros_Desde = 0;
    qint16 gTerceros_Hasta = 0;
    qint16 gIBrutos_Desde = 0;
    qint16 gIBrutos_Hasta = 0;
    qint16 gPACORI_Desde = 0;
    qint16 gPACORI_Hasta = 0;
    qint16 gInfCatalogada_Desde = 0;
    qint16 gInfCatalogada_Hasta = 0;
    qint16 gCupos_Desde = 0;
    qint16 gCupos_Hasta = 0;
    qint16 gCtc_Desde = 0;
    qint16 gCtc_Hasta = 0;
    qint16 gDSN_Desde = 0;
    qint16 gDSN_Hasta = 0;
    // While staging the sheet counter; afterwards the number of sheets.
    qint32 gNro_Hojas = 0;
    // The print file registered first in the current print; the dialog empties it before
    // each print.
    QString gNom_Archivo;
    // The printer of the print kinds 1 and 3, a name of Impresoras::Lista(); empty: the
    // default printer.
    QString gImpresora;

    // The print image this run writes and its layouts read.
    const ImpCorrida &Corrida();
    // What a layout of this run reads for the sheets desde..hasta and the copy Copias_Nro.
    RangoImpresion Rango(qint16 desde, qint16 hasta);

    // The caption of every sheet, from the operation, the intervening agency and the state.
    void DefineRotulo(qint16 pTipo, const QString &pOrganismo, const QString &pEstado);
    // Stages every sheet of the declaration whose internal number is pIddtext. False when the
    // declaration does not exist. Clears a cancel request left by an earlier run before it
    // starts; a cancel while staging raises -9999 "Se cancelo la operacion".
    bool CargarCampos(const QString &pIddtext, const QString &pIddtDefinitivo,
                      const QString &pFecOfic);
    // Empties this installation's print image.
    void ClearImp();
    // The page number "i de pTotal" (field c4) of every sheet.
    void NumerarPaginas(qint32 pTotal, qint16 pCaratula);
    // The headings of every sheet: office (c1), date (c2), number (c3), subregime (c149).
    void CargarEncabezados(const QString &pIddt, const QString &pIsta, const QString &pOfic,
                           const QString &pAduanaRegistro, qint32 pHojas, qint16 pCaratulas);

    // The output of the staged sheets desde..hasta, by gTipo_Impresion. The two
    // declaration-sheet operations answer whether the dialog may go on with the continuation
    // operation.
    bool PrintCaratulaLaser(qint16 pDde, qint16 pHta);
    bool PrintCaratulaPunto(qint16 pDde, qint16 pHta);
    void PrintSubItemLaser(qint16 pDde, qint16 pHta);
    void PrintSubItemPunto(qint16 pDde, qint16 pHta);

    // The folder of the print files: the setting "ZelOut", its separators made "/" and ending
    // in "/"; empty when the setting is. A setting that is no full path raises.
    static QString CarpetaArchivos();

Q_SIGNALS:
    void Progreso(const QString &pMsg, double pPrc);

private:
    // One field of a sheet; campo is the field as the layouts name it ("c4").
    void EjecutarInsertImp(qint32 hoja, qint16 tipo, const QString &campo, const QString &valor);
    bool EnviarEvento(const QString &texto, double porcentaje);
    bool cargaHojas(const QString &pIddtext, const QString &pIddtDefinitivo,
                    const QString &pFecOfic);

    // Registration of a print file of the kind: opens a transaction that stays open until
    // the file is written (GuardaArchivo) or given up (AbandonaArchivo). The full path; "NO"
    // when the user kept the earlier files; empty when nothing may be written.
    QString RegistrarArchivoImpresion(const QString &tipo);
    // Renders the layout into path: written beside it, flushed to the disk and renamed into
    // place; the first file of a registration before its row is committed, the files that row
    // replaces removed after (noted with it, so that the list finishes them after a crash).
    void GuardaArchivo(const QString &diseno, qint16 pDde, qint16 pHta, const QString &path);
    void AbandonaArchivo();
    // Prints the layout on the printer gImpresora, copies 1 to `copias`; false when the user
    // gave up the file of the "PDF" printer.
    bool ImprimeEnImpresora(const QString &diseno, qint16 pDde, qint16 pHta, int copias,
                            bool numeradas);

    CDataBase &db() const;

    ImpCorrida m_corrida;
    // A registration waiting for its file: the files it replaces.
    bool m_registroAbierto = false;
    QStringList m_archivosReemplazados;
};
