#pragma once

#include <QString>

class FMain;

namespace LeeArchivo {

// The import of one declaration file, its passes shown on the main window's progress panel.
// An empty `archivo` lets the user choose the file with the load form; the chosen path comes
// back in it. Every finding goes to the error file beside the input and to the error list
// window. True only when the declaration was stored without notices.
bool ProcesaArchivo(FMain &main, QString &archivo);

} // namespace LeeArchivo
