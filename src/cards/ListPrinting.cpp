// PLACEHOLDER: list printing is being written.
#include "app/Form1.h"
void Form1::lista() {}
void Form1::kirjoittimenAsetukset() {}
