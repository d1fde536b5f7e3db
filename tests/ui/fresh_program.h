// Puts the program back as it is before start-up: no windows, empty
// globals, no dialog answers or records. Every UI driver's start() uses it.
#pragma once

#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"
#include "ui/Unit5.h"
#include "vcl/dialog_seam.h"

inline void resetProgram() {
    vcl::Application->reset();
    vcl::DialogSeam::reset();
    Form1 = nullptr;
    Form2 = nullptr;
    Form3 = nullptr;
    Form4 = nullptr;
    Form5 = nullptr;
    aktualniSoubor.clear();
    heslo.clear();
    potvrzeni.clear();
    hesloStr.clear();
    potvrzeniStr.clear();
    nazevSouboru.clear();
    overeneHeslo.clear();
    nastaveni = Settings{};
}
