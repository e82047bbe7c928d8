// PLACEHOLDER: the settings window is being written.
#include "app/Form1.h"
void Form1::Asetukset() {}
