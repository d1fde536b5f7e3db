#include "Project1.h"

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

int zunoMain() {
    try {
        Application->Initialize();
        Application->CreateForm(Form1);
        Application->CreateForm(Form2);
        Application->CreateForm(Form3);
        Application->Run();
    } catch (Exception& exception) {
        Application->ShowException(&exception);
    } catch (...) {
        const Exception empty("");
        Application->ShowException(&empty);
    }
    return 0;
}
