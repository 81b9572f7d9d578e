#pragma once

// The origin-certification step of the open declaration: its marks from the item budgets
// (MRK) against the national code lists MRCMER (certificate kinds PAC and ROM) and MRCCCM
// (export documents).
namespace MenuFnc {

// A PAC or ROM mark with value 1 that the national code does not exempt ("EE", "RC").
bool TieneMarcasPacRom();
// A mark that asks for export documents.
bool TieneMarcasDocExpo();
// True when the certification window has to open; False when the step was refused (items not
// validated) or needs nothing, which it then completes itself (gPacOri "S"). Shows its own
// messages and errors.
bool CorrespondePacOri();
// MMC rebuilt from the declaration's MRCMER marks, whatever their value; all or nothing.
void GrabarMMC();

} // namespace MenuFnc
