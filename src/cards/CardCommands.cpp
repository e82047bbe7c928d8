// PLACEHOLDER: the card commands are being written.
#include "app/Form1.h"
void Form1::Uusi() {}
void Form1::Lisää() {}
void Form1::Peruuta() {}
void Form1::Poista() {}
void Form1::Etsi() {}
void Form1::Seuraava() {}
